/*
 * Answers the plug-in's trace, stack-trace and assertion-failure calls. Each records the call,
 * copies its values into the attached HostServicesLog when there is one, and returns OK unless a
 * result is forced for that operation. HostServicesLog keeps three record lists behind one mutex;
 * tests drain traces with takeTraces or empty all three with clear. registerHostServices makes the
 * factory create HostServices objects that share one log.
 */
#include "aaxhost/HostServices.h"

#include "DescriptionSupport.h"

namespace aaxhost
{

void HostServicesLog::addTrace(TraceRecord record)
{
    std::lock_guard<std::mutex> lock(mutex_);
    traces_.add(std::move(record));
}

void HostServicesLog::addStackTrace(StackTraceRecord record)
{
    std::lock_guard<std::mutex> lock(mutex_);
    stackTraces_.add(std::move(record));
}

void HostServicesLog::addAssertion(AssertionRecord record)
{
    std::lock_guard<std::mutex> lock(mutex_);
    assertions_.add(std::move(record));
}

std::vector<TraceRecord> HostServicesLog::takeTraces(std::size_t* dropped)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Hands over the collected traces and passes take's dropped count back through dropped.
    return traces_.take(dropped);
}

void HostServicesLog::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // All three lists are emptied under one lock, so no add lands between them.
    traces_.clear();
    stackTraces_.clear();
    assertions_.clear();
}

Result HostServices::Trace(int32_t priority, const char* message) noexcept
{
    record("Trace", {int64_t{priority}, textArg(message)});
    // Without a log the call is still recorded and answered.
    if (log_)
        log_->addTrace(TraceRecord{priority, textOrEmpty(message)});
    return answer("Trace", kResultOk);
}

Result HostServices::StackTrace(int32_t tracePriority, int32_t stackTracePriority,
                                const char* message) noexcept
{
    record("StackTrace", {int64_t{tracePriority}, int64_t{stackTracePriority}, textArg(message)});
    if (log_)
        log_->addStackTrace(StackTraceRecord{tracePriority, stackTracePriority, textOrEmpty(message)});
    return answer("StackTrace", kResultOk);
}

Result HostServices::HandleAssertFailure(const char* file, int32_t line, const char* condition,
                                         int32_t flags) noexcept
{
    record("HandleAssertFailure", {textArg(file), int64_t{line}, textArg(condition), int64_t{flags}});
    if (log_)
        log_->addAssertion(AssertionRecord{textOrEmpty(file), line, textOrEmpty(condition), flags});
    return answer("HandleAssertFailure", kResultOk);
}

void registerHostServices(ComponentFactory& factory, std::shared_ptr<HostServicesLog> log)
{
    // The lambda holds log by value, so every created HostServices shares that log and keeps it
    // alive; each one records to the recorder of its own request.
    factory.registerComponent(AAXCompID_HostServices, [log](const CreateRequest& request)
                              { return HostRef<HostObject>(makeHost<HostServices>(log, request.recorder)); });
}

} // namespace aaxhost
