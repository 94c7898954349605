/*
 * Stands in for the host side of feature queries. HostFeatureInfo holds a support level, a
 * property map and a flag that decides whether the map is handed out. HostDescriptionHost keeps
 * feature infos keyed by Uid under featuresMutex_ and answers AcquireFeatureProperties from that
 * table. Each answering method records the call and passes its normal result through answer, so a
 * result forced for that operation name can replace it; the out value is written before that, so a
 * forced error still leaves it filled.
 */
#include "aaxhost/Description.h"

#include "UidTable.h"

namespace aaxhost
{

HostFeatureInfo::HostFeatureInfo(std::shared_ptr<CallRecorder> recorder, int32_t supportLevel)
    : HostObjectOf("FeatureInfo", recorder), level_(supportLevel),
      properties_(makeHost<HostPropertyMap>(recorder, "FeaturePropertyMap"))
{
}

void HostFeatureInfo::setSupportLevel(int32_t level)
{
    // level_ is atomic, so a test may change it while the plug-in calls SupportLevel, with no lock
    // on either side.
    level_.store(level);
}

void HostFeatureInfo::setPropertyLevel(int32_t id, int32_t level)
{
    properties_->set(id, level);
}

void HostFeatureInfo::setHasProperties(bool on)
{
    // Decides whether AcquireProperties hands out the map or a null pointer; the map itself exists
    // either way.
    hasProperties_.store(on);
}

Result HostFeatureInfo::SupportLevel(int32_t& level)
{
    record("SupportLevel", {pointerArg(&level)});
    level = level_.load();
    return answer("SupportLevel", kResultOk);
}

Result HostFeatureInfo::AcquireProperties(IACFUnknown** properties)
{
    record("AcquireProperties", {pointerArg(properties)});
    if (properties == nullptr)
        return kAaxErrorNullArgument;
    // Lent, not given: the caller takes its own reference if it keeps it.
    *properties = hasProperties_.load() ? properties_->v1Interface() : nullptr;
    return answer("AcquireProperties", kResultOk);
}

void HostDescriptionHost::setFeature(const Uid& featureId, HostRef<HostFeatureInfo> info)
{
    // Locals are destroyed in reverse order, so the lock is released before old, and any deletion
    // of the replaced info runs without featuresMutex_ held.
    HostRef<HostFeatureInfo> old; // released after the lock
    std::lock_guard<std::mutex> lock(featuresMutex_);
    old = putEntry(features_, featureId, std::move(info));
}

HostFeatureInfo& HostDescriptionHost::stemFormatFeature()
{
    {
        std::lock_guard<std::mutex> lock(featuresMutex_);
        // A null entry counts as absent, so a fresh info is made for it below.
        const auto found = findEntry(features_, AAXATTR_ClientFeature_StemFormat);
        if (found != features_.end() && found->second)
            return *found->second;
    }
    // Built outside the lock because setFeature takes featuresMutex_ itself, and std::mutex is not
    // recursive.
    auto info = makeHost<HostFeatureInfo>(recorder());
    // Taken before the move empties info; the table's reference keeps the object alive for the
    // caller.
    HostFeatureInfo& result = *info;
    setFeature(AAXATTR_ClientFeature_StemFormat, std::move(info));
    return result;
}

void HostDescriptionHost::setAnswerWithoutObject(bool on)
{
    std::lock_guard<std::mutex> lock(featuresMutex_);
    // When on, AcquireFeatureProperties reports success with a null info, whatever the table
    // holds.
    withoutObject_ = on;
}

Result HostDescriptionHost::AcquireFeatureProperties(const Uid& featureId, IACFUnknown** featureInfo)
{
    record("AcquireFeatureProperties", {featureId, pointerArg(featureInfo)});
    if (featureInfo == nullptr)
        return kAaxErrorNullArgument;
    *featureInfo = nullptr;
    Result result = kAaxErrorUnknownId;
    {
        std::lock_guard<std::mutex> lock(featuresMutex_);
        if (withoutObject_)
            result = kResultOk;
        else if (const auto found = findEntry(features_, featureId);
                 found != features_.end() && found->second)
        {
            // Lent, not given: the description host keeps the info alive.
            *featureInfo = found->second->primaryInterface();
            result = kResultOk;
        }
    }
    return answer("AcquireFeatureProperties", result);
}

} // namespace aaxhost
