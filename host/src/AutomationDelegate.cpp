/*
 * Records a plug-in's automation calls as events and keeps, per parameter id, a registration count
 * and a touch flag, all under mutex_. Register, Unregister, Touch and Release go through note,
 * which records the call, adds an event, applies its change to the maps under the lock, and then
 * passes kResultOk through answer. A set request is queued for deliverPending, handed at once to
 * the update handler, or dropped, depending on the mode. A handler is always copied under the lock
 * and called after the lock is released, so it may call back into the delegate. Events are kept
 * only while recording() is true.
 */
#include "aaxhost/AutomationDelegate.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace aaxhost
{

// Looks up the name by the kind's underlying value; any value past the end of the table answers
// "?".
const char* toString(AutomationEvent::Kind kind)
{
    // In the order of the kinds.
    static constexpr const char* names[] = {"Register", "Unregister", "SetRequest",   "CurrentValue",
                                            "Touch",    "Release",    "GetTouchState"};
    // The table must hold exactly one name for each value up to GetTouchState, so a name added or
    // dropped without the other side fails to compile.
    static_assert(std::size(names) == static_cast<std::size_t>(AutomationEvent::Kind::GetTouchState) + 1);
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(names) ? names[index] : "?";
}

namespace
{
// A null id becomes the empty string, so in the maps a null id and "" share one key.
std::string idText(const char* parameterId)
{
    return parameterId != nullptr ? parameterId : std::string();
}
} // namespace

void AutomationDelegate::addEvent(AutomationEvent::Kind kind, const char* parameterId, double value)
{
    // While not recording, no event is built and nothing is allocated.
    if (!recording())
        return;
    AutomationEvent event;
    event.kind = kind;
    event.parameterId = idText(parameterId);
    // Keeps a null id apart from an empty one, which parameterId alone cannot.
    event.nullId = parameterId == nullptr;
    event.value = value;
    // The event is built before the lock is taken; the lock covers only the append.
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
}

// The change is applied before answer is consulted, so the counts and flags move even when answer
// returns something other than kResultOk.
template <class Change>
Result AutomationDelegate::note(const char* operation, AutomationEvent::Kind kind, const char* parameterId,
                                Change change)
{
    record(operation, {textArg(parameterId)});
    addEvent(kind, parameterId);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        change(idText(parameterId));
    }
    return answer(operation, kResultOk);
}

Result AutomationDelegate::RegisterParameter(const char* parameterId)
{
    return note("RegisterParameter", AutomationEvent::Kind::Register, parameterId,
                [this](const std::string& id) { ++registrations_[id]; });
}

Result AutomationDelegate::UnregisterParameter(const char* parameterId)
{
    return note("UnregisterParameter", AutomationEvent::Kind::Unregister, parameterId,
                [this](const std::string& id)
                {
                    // The count is decremented even for an id that was never registered, so
                    // registrations() can report a value below zero; the touch flag is dropped
                    // altogether.
                    --registrations_[id];
                    touched_.erase(id);
                });
}

Result AutomationDelegate::PostSetValueRequest(const char* parameterId, double normalized)
{
    record("PostSetValueRequest", {textArg(parameterId), normalized});
    addEvent(AutomationEvent::Kind::SetRequest, parameterId, normalized);
    const Result result = answer("PostSetValueRequest", kResultOk);
    if (result != kResultOk)
        return result; // rejected: the host does not apply it

    // Copied under the lock and called after it is released, so a handler that posts another
    // request does not block on mutex_.
    UpdateHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        switch (mode_)
        {
        case SetRequestMode::Queued:
            // Kept in arrival order with its own copy of the id text; deliverPending hands the
            // requests on in that order.
            queue_.push_back({idText(parameterId), normalized});
            break;
        case SetRequestMode::Immediate:
            handler = handler_;
            break;
        case SetRequestMode::Ignored:
            break;
        }
    }
    if (handler)
        handler(idText(parameterId), normalized);
    return result;
}

Result AutomationDelegate::PostCurrentValue(const char* parameterId, double normalized)
{
    record("PostCurrentValue", {textArg(parameterId), normalized});
    addEvent(AutomationEvent::Kind::CurrentValue, parameterId, normalized);
    return answer("PostCurrentValue", kResultOk);
}

Result AutomationDelegate::PostTouchRequest(const char* parameterId)
{
    return note("PostTouchRequest", AutomationEvent::Kind::Touch, parameterId,
                [this](const std::string& id) { touched_[id] = true; });
}

Result AutomationDelegate::PostReleaseRequest(const char* parameterId)
{
    return note("PostReleaseRequest", AutomationEvent::Kind::Release, parameterId,
                [this](const std::string& id) { touched_[id] = false; });
}

Result AutomationDelegate::GetTouchState(const char* parameterId, uint8_t* touched)
{
    record("GetTouchState", {textArg(parameterId), static_cast<const void*>(touched)});
    addEvent(AutomationEvent::Kind::GetTouchState, parameterId);
    // A null output is still recorded and logged as an event before the error is answered.
    if (touched == nullptr)
        return answer("GetTouchState", kResultInvalidPointer);
    *touched = isTouched(idText(parameterId)) ? 1 : 0;
    return answer("GetTouchState", kResultOk);
}

void AutomationDelegate::setSetRequestMode(SetRequestMode mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

void AutomationDelegate::setUpdateHandler(UpdateHandler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

// Takes one request at a time from the front under the lock and calls the handler outside it. A
// request queued by a handler during delivery is delivered in the same call. A request taken while
// no handler is set is dropped but still counted, so the result is the number removed from the
// queue.
std::size_t AutomationDelegate::deliverPending()
{
    std::size_t delivered = 0;
    for (;;)
    {
        Request request;
        UpdateHandler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty())
                break;
            request = std::move(queue_.front());
            queue_.erase(queue_.begin());
            handler = handler_;
        }
        if (handler)
            handler(request.parameterId, request.value);
        ++delivered;
    }
    return delivered;
}

std::vector<AutomationEvent> AutomationDelegate::events() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

// Answers a filtered copy in recording order; the kept events are unchanged.
std::vector<AutomationEvent> AutomationDelegate::events(AutomationEvent::Kind kind) const
{
    std::vector<AutomationEvent> out;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& event : events_)
        if (event.kind == kind)
            out.push_back(event);
    return out;
}

// Clears only the event log; registration counts, touch flags and queued requests stay.
void AutomationDelegate::clearEvents()
{
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

// An id never seen answers 0.
int AutomationDelegate::registrations(const std::string& parameterId) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = registrations_.find(parameterId);
    return it != registrations_.end() ? it->second : 0;
}

// An id never touched, or released, answers false.
bool AutomationDelegate::isTouched(const std::string& parameterId) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = touched_.find(parameterId);
    return it != touched_.end() && it->second;
}

} // namespace aaxhost
