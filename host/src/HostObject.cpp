/*
 * Base for every host-made object. It counts live instances in a process-wide registry, keeps a
 * reference count that deletes the object at zero, and answers interface queries through a probe
 * identifier, a refusal list and the subclass lookups. Tests can force a result per operation
 * name, which answer then returns in place of the normal one. The entry points queryEntry,
 * addRefEntry and releaseEntry may record the call and then run the core step; fromUnknown uses
 * the probe to tell host objects apart from foreign ones. mutex_ guards refused_ and forced_.
 */
#include "aaxhost/HostObject.h"

#include <algorithm>
#include <unordered_set>

namespace aaxhost
{

namespace
{
// Identifier only host objects answer: the reply is the HostObject itself,
// with no reference. Lets the host recognise its own objects among pointers
// the plug-in passes back.
constexpr Uid kHostObjectProbe{0x6E0B7C21, 0x54A3, 0x4F1D, {0x9B, 0x02, 0x68, 0x6F, 0x73, 0x74, 0x6F, 0x62}};

struct LiveRegistry
{
    // Kept apart from the set so liveCount reads it without taking the mutex.
    std::atomic<int64_t> count{0};
    std::mutex mutex;
    std::unordered_set<const HostObject*> objects;
};

LiveRegistry& liveRegistry()
{
    // Function-local static, built on first use, so objects made during static initialisation
    // still find it.
    static LiveRegistry registry;
    return registry;
}
} // namespace

HostObject::HostObject(std::string name, std::shared_ptr<CallRecorder> recorder)
    : name_(std::move(name)), recorder_(std::move(recorder))
{
    LiveRegistry& registry = liveRegistry();
    // Raised before the insert, so liveCount can briefly read one more than liveNames lists.
    registry.count.fetch_add(1);
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.objects.insert(this);
}

HostObject::~HostObject()
{
    LiveRegistry& registry = liveRegistry();
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.objects.erase(this);
    }
    registry.count.fetch_sub(1);
}

void HostObject::refuse(const Uid& iid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Duplicates are skipped, so refused_ holds each identifier at most once.
    if (std::find(refused_.begin(), refused_.end(), iid) == refused_.end())
        refused_.push_back(iid);
}

void HostObject::allow(const Uid& iid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    refused_.erase(std::remove(refused_.begin(), refused_.end(), iid), refused_.end());
}

void HostObject::allowAll()
{
    std::lock_guard<std::mutex> lock(mutex_);
    refused_.clear();
}

bool HostObject::refuses(const Uid& iid) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(refused_.begin(), refused_.end(), iid) != refused_.end();
}

void HostObject::setResult(const std::string& operation, Result result)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // One forced result per operation; a later call replaces the earlier one.
    forced_[operation] = result;
}

void HostObject::clearResult(const std::string& operation)
{
    std::lock_guard<std::mutex> lock(mutex_);
    forced_.erase(operation);
}

void HostObject::clearResults()
{
    std::lock_guard<std::mutex> lock(mutex_);
    forced_.clear();
}

uint32_t HostObject::retain() noexcept
{
    // fetch_add returns the old value, so adding 1 gives the new count: from 1 it returns 2.
    return refs_.fetch_add(1) + 1;
}

uint32_t HostObject::releaseRef() noexcept
{
    // fetch_sub returns the count before the decrement: 1 means the last reference went, 0 means
    // the counter has just wrapped.
    const uint32_t previous = refs_.fetch_sub(1);
    if (previous == 0)
    {
        // A release without a reference: keep the count at 0 instead of
        // wrapping round, and leave the object alive (the caller's fault).
        refs_.fetch_add(1);
        overReleases_.fetch_add(1);
        return 0;
    }
    if (previous == 1)
        delete this;
    return previous - 1;
}

Result HostObject::query(const Uid& iid, void** out) noexcept
{
    if (out == nullptr)
        return kResultInvalidPointer;
    *out = nullptr;
    // Checked before the refusal list, so refusing the probe cannot hide a host object from
    // fromUnknown, and no reference is taken.
    if (iid == kHostObjectProbe)
    {
        *out = this;
        return kResultOk;
    }
    // A refused identifier answers no interface even when the subclass offers it.
    if (refuses(iid))
        return kResultNoInterface;
    return answerQuery(iid, out);
}

Result HostObject::answerQuery(const Uid& iid, void** out) noexcept
{
    // The base identifier always maps to primaryInterface; every other one goes to the subclass
    // through findInterface.
    void* found = iid == IID_IACFUnknown ? primaryInterface() : findInterface(iid);
    if (found == nullptr)
        return kResultNoInterface;
    // A reference is taken only on success, matching what a caller releases.
    retain();
    *out = found;
    return kResultOk;
}

HostObject* HostObject::fromUnknown(IACFUnknown* unknown) noexcept
{
    if (unknown == nullptr)
        return nullptr;
    void* found = nullptr;
    if (unknown->QueryInterface(kHostObjectProbe, &found) != kResultOk)
        return nullptr;
    // The void pointer was written from a HostObject this in query, so the static_cast back is
    // exact.
    return static_cast<HostObject*>(found);
}

int64_t HostObject::liveCount() noexcept
{
    return liveRegistry().count.load();
}

std::vector<std::string> HostObject::liveNames()
{
    LiveRegistry& registry = liveRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<std::string> names;
    names.reserve(registry.objects.size());
    // Names are read under the registry lock, which destructors also take before erasing, so no
    // listed object is destroyed mid-read.
    for (const HostObject* object : registry.objects)
        names.push_back(object->name());
    return names;
}

bool HostObject::recordReferenceCalls() const noexcept
{
    // A null recorder means nothing is recorded.
    return recorder_ != nullptr && recorder_->recordsReferenceCalls();
}

bool HostObject::recording() const noexcept
{
    return recorder_ != nullptr && recorder_->enabled();
}

void HostObject::keep(const char* operation, std::vector<Value> args) const
{
    // recorder_ is dereferenced without a check, so this needs a non-null recorder.
    Call call;
    call.object = name_;
    call.address = this;
    call.operation = operation;
    call.args = std::move(args);
    recorder_->record(std::move(call));
}

Result HostObject::answer(const char* operation, Result normal) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With nothing forced, the lookup by name is skipped.
    if (forced_.empty())
        return normal;
    // Looked up by string_view, so no std::string is built for the operation name.
    const auto found = forced_.find(std::string_view(operation));
    return found == forced_.end() ? normal : found->second;
}

Result HostObject::queryEntry(const Uid& iid, void** out) noexcept
{
    // The probe is the host talking to itself, not a call of the plug-in.
    if (iid != kHostObjectProbe && recordReferenceCalls())
        record("QueryInterface", {iid, static_cast<const void*>(out)});
    return query(iid, out);
}

uint32_t HostObject::addRefEntry() noexcept
{
    if (recordReferenceCalls())
        record("AddRef");
    return retain();
}

uint32_t HostObject::releaseEntry() noexcept
{
    if (recordReferenceCalls())
        record("Release");
    return releaseRef();
}

} // namespace aaxhost
