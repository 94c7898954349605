/*
 * Maps component ids to creator functions and builds components on request, with failure rules
 * that can force a result instead. Create records the call, runs create, turns any exception into
 * kResultUnexpected and passes the result through answer. create checks its arguments, then tries
 * the failure rules in order, then runs the creator outside the lock, queries the new object for
 * the interface and counts each success.
 */
#include "aaxhost/ComponentFactory.h"

#include "UidTable.h"

namespace aaxhost
{

void ComponentFactory::registerComponent(const Uid& componentId, Creator creator)
{
    std::lock_guard<std::mutex> lock(factoryMutex_);
    putEntry(creators_, componentId, std::move(creator));
}

bool ComponentFactory::unregisterComponent(const Uid& componentId)
{
    std::lock_guard<std::mutex> lock(factoryMutex_);
    const auto found = findEntry(creators_, componentId);
    if (found == creators_.end())
        return false;
    creators_.erase(found);
    return true;
}

bool ComponentFactory::hasComponent(const Uid& componentId) const
{
    std::lock_guard<std::mutex> lock(factoryMutex_);
    return findEntry(creators_, componentId) != creators_.end();
}

void ComponentFactory::addFailure(FailureRule rule)
{
    std::lock_guard<std::mutex> lock(factoryMutex_);
    failures_.push_back(rule);
}

void ComponentFactory::failComponent(const Uid& componentId, Result result)
{
    // No interface id: the rule matches this component whatever interface is asked for.
    addFailure(FailureRule{componentId, std::nullopt, result});
}

void ComponentFactory::failInterface(const Uid& componentId, const Uid& interfaceId, Result result)
{
    addFailure(FailureRule{componentId, interfaceId, result});
}

void ComponentFactory::failAll(Result result)
{
    // Neither id set: the rule matches every request.
    addFailure(FailureRule{std::nullopt, std::nullopt, result});
}

void ComponentFactory::clearFailures()
{
    std::lock_guard<std::mutex> lock(factoryMutex_);
    failures_.clear();
}

uint64_t ComponentFactory::createdCount() const
{
    std::lock_guard<std::mutex> lock(factoryMutex_);
    return created_;
}

Result ComponentFactory::Create(const Uid& componentId, IACFUnknown* outer, const Uid& iid,
                                void** out) noexcept
{
    // The output is cleared first, so a refused or failed call does not leave an old pointer in
    // the caller's slot.
    if (out != nullptr)
        *out = nullptr;
    Result result = kResultFail;
    try
    {
        record("Create", {componentId, pointerArg(outer), iid, pointerArg(out)});
        result = create(componentId, outer, iid, out);
    }
    catch (...)
    {
        result = kResultUnexpected; // a creator that throws: nothing may cross into the plug-in
    }
    return answer("Create", result);
}

Result ComponentFactory::create(const Uid& componentId, IACFUnknown* outer, const Uid& iid, void** out)
{
    if (out == nullptr)
        return kResultInvalidPointer;
    *out = nullptr;
    // Aggregation is not supported, so any outer object is refused.
    if (outer != nullptr)
        return kResultNoAggregation;

    Creator creator;
    {
        std::lock_guard<std::mutex> lock(factoryMutex_);
        // The first rule that matches and still applies decides. While a rule's skip is above
        // zero, a matching request lowers it and goes on to later rules; a times of zero means the
        // rule is spent, and a negative times is never lowered, so that rule applies every time.
        // For example skip 1 and times 2: the first match passes, the next two are forced, later
        // ones pass.
        for (FailureRule& rule : failures_)
        {
            if (rule.componentId && *rule.componentId != componentId)
                continue;
            if (rule.interfaceId && *rule.interfaceId != iid)
                continue;
            if (rule.skip > 0)
            {
                --rule.skip;
                continue;
            }
            if (rule.times == 0)
                continue;
            if (rule.times > 0)
                --rule.times;
            return rule.result;
        }
        // The creator is copied under the lock so it can be run after the lock is released.
        if (const auto found = findEntry(creators_, componentId); found != creators_.end())
            creator = found->second;
    }
    if (!creator)
        return kResultClassNotAvailable;

    // The creator runs outside the lock: it may use the factory itself.
    HostRef<HostObject> object = creator(CreateRequest{componentId, iid, recorder()});
    // A creator that returns no object is answered with kResultOutOfMemory.
    if (!object)
        return kResultOutOfMemory;
    const Result result = object->query(iid, out);
    if (result == kResultOk)
    {
        std::lock_guard<std::mutex> lock(factoryMutex_);
        // Only a successful query counts as a creation.
        ++created_;
    }
    return result; // `object` drops the host's reference; one lacking `iid` is gone now
}

} // namespace aaxhost
