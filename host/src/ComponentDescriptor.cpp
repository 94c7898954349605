/*
 * Keeps what a plug-in declares about one component: plain fields as entries of operation name and
 * argument values, and process procedures as records that each get an id from a running counter.
 * Native and TI registrations both end in keepProc, which assigns the id and stores the record
 * under descriptorMutex_; AddProcessProc derives one or both registrations from a single property
 * map. Clear drops fields and procedures but leaves the counter running, so an id is not handed
 * out again after Clear.
 */
#include "DescriptionSupport.h"

namespace aaxhost
{

namespace
{
// Turns a function pointer into a plain pointer so it can be recorded as an argument; this
// conversion is only conditionally supported by C++.
template <class Fn>
const void* procAddress(Fn fn)
{
    return reinterpret_cast<const void*>(fn);
}
} // namespace

HostComponentDescriptor* HostComponentDescriptor::fromUnknown(IACFUnknown* unknown) noexcept
{
    return dynamic_cast<HostComponentDescriptor*>(HostObject::fromUnknown(unknown));
}

void* HostComponentDescriptor::findInterface(const Uid& iid) noexcept
{
    if (iid == IID_IAAXComponentDescriptorV1 || iid == IID_IAAXComponentDescriptorV2 ||
        iid == IID_IAAXComponentDescriptorV3)
        return as<AAX_IACFComponentDescriptor_V3>();
    return nullptr;
}

Result HostComponentDescriptor::field(const char* operation, const std::vector<Arg>& args)
{
    // A result other than kResultOk from enter returns before the entry is kept.
    if (const Result r = enter(operation, args); r != kResultOk)
        return r;
    std::lock_guard<std::mutex> lock(descriptorMutex_);
    fields_.push_back(Entry{operation, toValues(args)});
    return kResultOk;
}

Result HostComponentDescriptor::Clear()
{
    if (const Result r = enter("Clear"); r != kResultOk)
        return r;
    std::lock_guard<std::mutex> lock(descriptorMutex_);
    // nextProcId_ is left as it is, so ids keep counting up across Clear.
    fields_.clear();
    procs_.clear();
    return kResultOk;
}

Result HostComponentDescriptor::AddMeters(int32_t fieldIndex, const uint32_t* meterIds, uint32_t meterCount)
{
    // For example field 2 with ids {7, 9} and count 2 records the arguments 2, the pointer, 2, 7,
    // 9.
    std::vector<Arg> args{int64_t{fieldIndex}, pointerArg(meterIds), uint64_t{meterCount}};
    // The identifiers themselves, copied now.
    if (meterIds != nullptr)
        for (uint32_t i = 0; i < meterCount; ++i)
            args.emplace_back(uint64_t{meterIds[i]});
    // A null list with a nonzero count is refused; a null list with count 0 is kept as a field
    // with no identifiers.
    if (meterIds == nullptr && meterCount != 0)
        return reply("AddMeters", kAaxErrorNullArgument, args);
    return field("AddMeters", args);
}

Result HostComponentDescriptor::keepProc(ProcessProcRecord proc, uint32_t* procId)
{
    std::lock_guard<std::mutex> lock(descriptorMutex_);
    // The id is taken and the counter advanced under the lock, so concurrent registrations get
    // distinct ids; the caller's procId, when given, is written before the record is stored.
    proc.id = nextProcId_++;
    if (procId != nullptr)
        *procId = proc.id;
    procs_.push_back(std::move(proc));
    return kResultOk;
}

Result HostComponentDescriptor::registerNative(NativeProcessProc processProc, HostPropertyMap* map,
                                               NativeInstanceInitProc init, NativeBackgroundProc background,
                                               uint32_t* procId)
{
    // The process procedure and the map are required; the init and background procedures may be
    // null.
    if (processProc == nullptr || map == nullptr)
        return kAaxErrorNullArgument;
    ProcessProcRecord proc;
    proc.kind = ProcessProcRecord::Kind::Native;
    proc.processProc = processProc;
    proc.instanceInitProc = init;
    proc.backgroundProc = background;
    proc.properties = HostRef<HostPropertyMap>(map);
    return keepProc(std::move(proc), procId);
}

Result HostComponentDescriptor::registerTI(const char* dll, const char* process, HostPropertyMap* map,
                                           const char* init, const char* background, uint32_t* procId)
{
    // The DLL name, the process symbol and the map are required; the init and background symbols
    // are optional.
    if (dll == nullptr || process == nullptr || map == nullptr)
        return kAaxErrorNullArgument;
    ProcessProcRecord proc;
    proc.kind = ProcessProcRecord::Kind::TI;
    proc.dllFileName = textOrEmpty(dll);
    proc.processProcSymbol = textOrEmpty(process);
    proc.instanceInitSymbol = textOrEmpty(init);
    proc.backgroundSymbol = textOrEmpty(background);
    proc.properties = HostRef<HostPropertyMap>(map);
    return keepProc(std::move(proc), procId);
}

Result HostComponentDescriptor::AddProcessProc_Native(NativeProcessProc processProc, IACFUnknown* properties,
                                                      NativeInstanceInitProc instanceInitProc,
                                                      NativeBackgroundProc backgroundProc, uint32_t* procId)
{
    if (const Result r = enter("AddProcessProc_Native", {procAddress(processProc), pointerArg(properties),
                                                         procAddress(instanceInitProc),
                                                         procAddress(backgroundProc), pointerArg(procId)});
        r != kResultOk)
        return r;
    // Properties that are not a host property map arrive here as null, which registerNative
    // answers with kAaxErrorNullArgument.
    return registerNative(processProc, HostPropertyMap::fromUnknown(properties), instanceInitProc,
                          backgroundProc, procId);
}

Result HostComponentDescriptor::AddProcessProc_TI(const char* dllFileName, const char* processProcSymbol,
                                                  IACFUnknown* properties, const char* instanceInitSymbol,
                                                  const char* backgroundSymbol, uint32_t* procId)
{
    if (const Result r = enter("AddProcessProc_TI",
                               {textArg(dllFileName), textArg(processProcSymbol), pointerArg(properties),
                                textArg(instanceInitSymbol), textArg(backgroundSymbol), pointerArg(procId)});
        r != kResultOk)
        return r;
    return registerTI(dllFileName, processProcSymbol, HostPropertyMap::fromUnknown(properties),
                      instanceInitSymbol, backgroundSymbol, procId);
}

Result HostComponentDescriptor::AddProcessProc(IACFUnknown* properties, uint32_t* procIds,
                                               int32_t procIdsSize)
{
    if (const Result r =
            enter("AddProcessProc", {pointerArg(properties), pointerArg(procIds), int64_t{procIdsSize}});
        r != kResultOk)
        return r;
    HostPropertyMap* map = HostPropertyMap::fromUnknown(properties);
    if (map == nullptr)
        return kAaxErrorNullArgument;

    // Reads a property's value as a pointer; a property that is absent gives null.
    const auto pointer = [map](int32_t id) -> void*
    {
        const std::optional<PropertyValue> value = map->value(id);
        return value ? reinterpret_cast<void*>(*value) : nullptr;
    };
    std::vector<uint32_t> ids;
    Result result = kResultOk;
    // Either the native or the AudioSuite id leads to one native registration built from the
    // native procedure properties; if the process procedure property is absent, the registration
    // is refused with kAaxErrorNullArgument.
    if (map->value(property::PlugInIdNative) || map->value(property::PlugInIdAudioSuite))
    {
        uint32_t id = 0;
        result = registerNative(
            reinterpret_cast<NativeProcessProc>(pointer(property::NativeProcessProc)), map,
            reinterpret_cast<NativeInstanceInitProc>(pointer(property::NativeInstanceInitProc)),
            reinterpret_cast<NativeBackgroundProc>(pointer(property::NativeBackgroundProc)), &id);
        if (result == kResultOk)
            ids.push_back(id);
    }
    // The TI registration is tried only if the native step succeeded or was not needed.
    if (result == kResultOk && map->value(property::PlugInIdTI))
    {
        uint32_t id = 0;
        result = registerTI(static_cast<const char*>(pointer(property::TIDllFileName)),
                            static_cast<const char*>(pointer(property::TIProcessProc)), map,
                            static_cast<const char*>(pointer(property::TIInstanceInitProc)),
                            static_cast<const char*>(pointer(property::TIBackgroundProc)), &id);
        if (result == kResultOk)
            ids.push_back(id);
    }
    // Registrations made so far stay kept when a later step fails or when no id list is given.
    if (result != kResultOk || procIds == nullptr)
        return result;
    // The list needs room for every id plus a closing zero: two ids need procIdsSize of at least
    // 3, so 2 answers an overflow, as does a negative size; the procedures stay registered either
    // way.
    if (procIdsSize < 0 || ids.size() >= static_cast<std::size_t>(procIdsSize))
        return kAaxErrorArgumentBufferOverflow;
    for (std::size_t i = 0; i < ids.size(); ++i)
        procIds[i] = ids[i];
    // A zero closes the list after the last id.
    procIds[ids.size()] = 0;
    return kResultOk;
}

} // namespace aaxhost
