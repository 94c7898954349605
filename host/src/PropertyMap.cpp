/*
 * A host-side property map that a plug-in reaches through three versions of the property-map
 * interface. It is backed by two maps guarded by one mutex: integer values by ID, and ID-array
 * records by ID. The plug-in-facing calls go through record, enter or reply before they touch the
 * maps, and a non-OK result from enter or reply stops the change. The host's own value, values,
 * set and remove take the same mutex, so host and plug-in threads see one consistent map.
 */
#include "aaxhost/Description.h"

namespace aaxhost
{

HostPropertyMap* HostPropertyMap::fromUnknown(IACFUnknown* unknown) noexcept
{
    // Yields null when the object behind the unknown is not a HostPropertyMap.
    return dynamic_cast<HostPropertyMap*>(HostObject::fromUnknown(unknown));
}

IACFUnknown* HostPropertyMap::v1Interface() noexcept
{
    // Going through the VersionFace base names one base subobject explicitly, so the conversion to
    // the V1 interface is unambiguous and differs from the V2 and V3 pointers.
    return static_cast<AAX_IACFPropertyMap*>(static_cast<VersionFace<AAX_IACFPropertyMap>*>(this));
}

IACFUnknown* HostPropertyMap::v2Interface() noexcept
{
    return static_cast<AAX_IACFPropertyMap_V2*>(static_cast<VersionFace<AAX_IACFPropertyMap_V2>*>(this));
}

IACFUnknown* HostPropertyMap::v3Interface() noexcept
{
    // V3 is a direct base, so no intermediate step is needed.
    return static_cast<AAX_IACFPropertyMap_V3*>(this);
}

void* HostPropertyMap::findInterface(const Uid& iid) noexcept
{
    // Each known interface ID answers its own version's pointer; any other ID answers null.
    if (iid == IID_IAAXPropertyMapV1)
        return v1Interface();
    if (iid == IID_IAAXPropertyMapV2)
        return v2Interface();
    if (iid == IID_IAAXPropertyMapV3)
        return v3Interface();
    return nullptr;
}

std::optional<PropertyValue> HostPropertyMap::value(int32_t id) const
{
    std::lock_guard<std::mutex> lock(mapMutex_);
    const auto found = values_.find(id);
    if (found == values_.end())
        return std::nullopt;
    // The value is returned by copy while the lock is still held.
    return found->second;
}

std::map<int32_t, PropertyValue> HostPropertyMap::values() const
{
    std::lock_guard<std::mutex> lock(mapMutex_);
    // A whole copy taken under the lock, so the caller can walk it without holding the mutex.
    return values_;
}

void HostPropertyMap::set(int32_t id, PropertyValue value)
{
    std::lock_guard<std::mutex> lock(mapMutex_);
    // Adding an existing ID overwrites its value.
    values_[id] = value;
}

void HostPropertyMap::remove(int32_t id)
{
    std::lock_guard<std::mutex> lock(mapMutex_);
    // Erasing an ID that is absent changes nothing.
    values_.erase(id);
}

Boolean HostPropertyMap::GetProperty(int32_t id, PropertyValue* value)
{
    // There is no forced-result path here: the answer is 0 for an absent ID and 1 for a present
    // one. With a null `value`, a present ID still answers 1, so the call works as a presence
    // test.
    record("GetProperty", {int64_t{id}, pointerArg(value)});
    const std::optional<PropertyValue> found = this->value(id);
    if (!found)
        return 0;
    if (value != nullptr)
        *value = *found;
    return 1;
}

Result HostPropertyMap::AddProperty(int32_t id, PropertyValue value)
{
    // A non-OK answer from enter is passed back without storing anything.
    if (const Result r = enter("AddProperty", {int64_t{id}, int64_t{value}}); r != kResultOk)
        return r;
    set(id, value);
    return kResultOk;
}

Result HostPropertyMap::RemoveProperty(int32_t id)
{
    if (const Result r = enter("RemoveProperty", {int64_t{id}}); r != kResultOk)
        return r;
    remove(id);
    return kResultOk;
}

Result HostPropertyMap::AddPropertyWithIDArray(int32_t id, const void* records, uint32_t count)
{
    // Null records are refused only with a nonzero count; a null pointer with a count of 0 is
    // stored as an empty array.
    const bool missing = records == nullptr && count != 0;
    // reply gets the result this call would give, and may answer differently; the array is stored
    // only when the final answer is OK and the arguments were not missing.
    const Result result = reply("AddPropertyWithIDArray", missing ? kAaxErrorNullArgument : kResultOk,
                                {int64_t{id}, records, uint64_t{count}});
    if (result == kResultOk && !missing)
    {
        std::lock_guard<std::mutex> lock(mapMutex_);
        // Only the pointer and count are kept, replacing any earlier array for this ID;
        // GetPropertyWithIDArray hands back this same pointer.
        idArrays_[id] = IdArray{records, count};
    }
    return result;
}

Boolean HostPropertyMap::GetPropertyWithIDArray(int32_t id, const void** records, uint32_t* count)
{
    record("GetPropertyWithIDArray", {int64_t{id}, pointerArg(records), pointerArg(count)});
    // The lock covers both the lookup and the writing of the outputs, so `records` and `count`
    // come from the same entry.
    std::lock_guard<std::mutex> lock(mapMutex_);
    const auto found = idArrays_.find(id);
    if (found == idArrays_.end())
        return 0;
    if (records != nullptr)
        *records = found->second.records;
    if (count != nullptr)
        *count = found->second.count;
    return 1;
}

} // namespace aaxhost
