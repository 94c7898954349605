/*
 * Keeps what a plug-in declares in its collection: effects with their descriptors, the
 * manufacturer name, package names, the package version and a property map, each kept under
 * collectionMutex_. Every operation first passes through enter, and any result other than
 * kResultOk returns before anything is kept.
 */
#include "DescriptionSupport.h"

namespace aaxhost
{

HostCollection* HostCollection::fromUnknown(IACFUnknown* unknown) noexcept
{
    // Answers null when the unknown does not belong to a HostCollection.
    return dynamic_cast<HostCollection*>(HostObject::fromUnknown(unknown));
}

void* HostCollection::findInterface(const Uid& iid) noexcept
{
    // Both interfaces are answered by this same object, seen through the matching base.
    if (iid == IID_IAAXCollectionV1)
        return as<AAX_IACFCollection>();
    if (iid == IID_IACFPluginDefinition)
        return as<IACFPluginDefinition>();
    return nullptr;
}

Result HostCollection::AddEffect(const char* effectId, IACFUnknown* effectDescriptor)
{
    if (const Result r = enter("AddEffect", {textArg(effectId), pointerArg(effectDescriptor)}, effectId);
        r != kResultOk)
        return r;
    HostEffectDescriptor* descriptor = HostEffectDescriptor::fromUnknown(effectDescriptor);
    // An unknown that is not a host effect descriptor is refused, and nothing is kept.
    if (descriptor == nullptr)
        return kResultInvalidPointer;
    std::lock_guard<std::mutex> lock(collectionMutex_);
    // The record holds its own reference to the descriptor; an effect id added twice is appended a
    // second time, not replaced.
    effects_.push_back(EffectRecord{effectId, HostRef<HostEffectDescriptor>(descriptor)});
    return kResultOk;
}

Result HostCollection::SetManufacturerName(const char* name)
{
    return deliver(enter("SetManufacturerName", {textArg(name)}, name), collectionMutex_,
                   [&] { manufacturer_ = name; });
}

Result HostCollection::AddPackageName(const char* name)
{
    return deliver(enter("AddPackageName", {textArg(name)}, name), collectionMutex_,
                   [&] { packages_.emplace_back(name); });
}

Result HostCollection::SetPackageVersion(uint32_t version)
{
    return deliver(enter("SetPackageVersion", {uint64_t{version}}), collectionMutex_,
                   [&] { version_ = version; });
}

Result HostCollection::SetProperties(IACFUnknown* properties)
{
    if (const Result r = enter("SetProperties", {pointerArg(properties)}); r != kResultOk)
        return r;
    return keepPropertyMap(properties, collectionMutex_, properties_);
}

} // namespace aaxhost
