/*
 * Collects what a plug-in declares about an effect: components, names, categories, proc pointers,
 * a property map, meters and other declarations. Every method first passes its operation name and
 * arguments to enter and stops on any result other than OK, so nothing is stored for a refused or
 * forced call. Stored data goes into per-kind lists under effectMutex_, in call order and with
 * duplicates kept. Declarations with no list of their own go through other, which keeps the
 * operation name and its converted arguments as an Entry in others_.
 */
#include "DescriptionSupport.h"

namespace aaxhost
{

HostEffectDescriptor* HostEffectDescriptor::fromUnknown(IACFUnknown* unknown) noexcept
{
    // HostObject::fromUnknown yields null for objects the host did not make; dynamic_cast then
    // yields null for host objects that are not effect descriptors.
    return dynamic_cast<HostEffectDescriptor*>(HostObject::fromUnknown(unknown));
}

Result HostEffectDescriptor::AddComponent(IACFUnknown* componentDescriptor)
{
    if (const Result r = enter("AddComponent", {pointerArg(componentDescriptor)}); r != kResultOk)
        return r;
    // Only a host-made component descriptor is accepted; anything else gets kResultInvalidPointer
    // after the call was already entered.
    HostComponentDescriptor* component = HostComponentDescriptor::fromUnknown(componentDescriptor);
    if (component == nullptr)
        return kResultInvalidPointer;
    std::lock_guard<std::mutex> lock(effectMutex_);
    components_.emplace_back(component);
    return kResultOk;
}

Result HostEffectDescriptor::AddName(const char* name)
{
    return deliver(enter("AddName", {textArg(name)}, name), effectMutex_, [&] { names_.emplace_back(name); });
}

Result HostEffectDescriptor::AddCategory(uint32_t category)
{
    return deliver(enter("AddCategory", {uint64_t{category}}), effectMutex_,
                   [&] { categories_.push_back(category); });
}

// Shared path for declarations kept only as a log: the text argument goes to enter beside the
// recorded arguments, and the call is stored only when enter returns OK.
Result HostEffectDescriptor::other(const char* operation, std::initializer_list<Arg> args, const char* text)
{
    if (const Result r = enter(operation, args, text); r != kResultOk)
        return r;
    std::lock_guard<std::mutex> lock(effectMutex_);
    // toValues turns the arguments into stored Values, so each Entry keeps the operation name and
    // its arguments in call order.
    others_.push_back(Entry{operation, toValues(args)});
    return kResultOk;
}

Result HostEffectDescriptor::AddCategoryBypassParameter(uint32_t category, const char* parameterId)
{
    return other("AddCategoryBypassParameter", {uint64_t{category}, textArg(parameterId)}, parameterId);
}

Result HostEffectDescriptor::AddProcPtr(void* procPtr, uint32_t procId)
{
    if (const Result r = enter("AddProcPtr", {pointerArg(procPtr), uint64_t{procId}}, procPtr);
        r != kResultOk)
        return r;
    std::lock_guard<std::mutex> lock(effectMutex_);
    // Pointer and id are kept as a pair; repeated ids are appended, not merged.
    procPtrs_.push_back(ProcPtrRecord{procPtr, procId});
    return kResultOk;
}

Result HostEffectDescriptor::SetProperties(IACFUnknown* properties)
{
    if (const Result r = enter("SetProperties", {pointerArg(properties)}); r != kResultOk)
        return r;
    // The map is kept under the same effectMutex_ that guards the other lists.
    return keepPropertyMap(properties, effectMutex_, properties_);
}

Result HostEffectDescriptor::AddResourceInfo(int32_t resourceType, const char* info)
{
    return other("AddResourceInfo", {int64_t{resourceType}, textArg(info)}, info);
}

Result HostEffectDescriptor::AddMeterDescription(uint32_t meterId, const char* name, IACFUnknown* properties)
{
    if (const Result r =
            enter("AddMeterDescription", {uint64_t{meterId}, textArg(name), pointerArg(properties)});
        r != kResultOk)
        return r;
    // Resolved before the checks, so a properties object that is not a host property map fails
    // exactly like a null one.
    HostPropertyMap* map = HostPropertyMap::fromUnknown(properties);
    if (name == nullptr || map == nullptr)
        return kAaxErrorNullArgument;
    std::lock_guard<std::mutex> lock(effectMutex_);
    meters_.push_back(MeterRecord{meterId, name, HostRef<HostPropertyMap>(map)});
    return kResultOk;
}

Result HostEffectDescriptor::AddControlMIDINode(uint32_t nodeId, int32_t nodeType, const char* name,
                                                uint32_t channelMask)
{
    // Node type is signed and widened to int64_t; ids and mask are unsigned and widened to
    // uint64_t, so the braced forms cannot narrow.
    return other("AddControlMIDINode",
                 {uint64_t{nodeId}, int64_t{nodeType}, textArg(name), uint64_t{channelMask}}, name);
}

} // namespace aaxhost
