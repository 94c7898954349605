/*
 * Provides a host-side view container handed to a plug-in's GUI. The host sets the native window,
 * its type and the current modifier keys, and reads back the size the plug-in asked for, all under
 * one mutex. The plug-in's calls are logged through record, enter or reply. SetViewSize stores
 * only a finite, positive size; the mouse handlers only log and check their arguments and change
 * no state.
 */
#include "aaxhost/ViewContainer.h"

#include <cmath>
#include <utility>

namespace aaxhost
{

void ViewContainer::setWindow(int32_t type, void* nativeView)
{
    std::lock_guard<std::mutex> lock(viewMutex_);
    type_ = type;
    nativeView_ = nativeView;
}

void ViewContainer::setModifiers(uint32_t modifiers)
{
    std::lock_guard<std::mutex> lock(viewMutex_);
    modifiers_ = modifiers;
}

std::optional<ViewPoint> ViewContainer::viewSize() const
{
    std::lock_guard<std::mutex> lock(viewMutex_);
    return viewSize_;
}

int32_t ViewContainer::GetType() noexcept
{
    // The call is logged before the lock is taken, so logging never runs while viewMutex_ is held.
    record("GetType");
    std::lock_guard<std::mutex> lock(viewMutex_);
    return type_;
}

void* ViewContainer::GetPtr() noexcept
{
    record("GetPtr");
    std::lock_guard<std::mutex> lock(viewMutex_);
    return nativeView_;
}

Result ViewContainer::GetModifiers(uint32_t* modifiers) noexcept
{
    // Handing viewMutex_ to deliver makes the copy of modifiers_ happen under the lock.
    return deliver(enter("GetModifiers", {pointerArg(modifiers)}, modifiers), viewMutex_,
                   [&] { *modifiers = modifiers_; });
}

Result ViewContainer::SetViewSize(ViewPoint* size) noexcept
{
    if (size == nullptr)
    {
        // A null size is logged and refused before enter, so no forced result can stand in for the
        // NullArgument answer.
        record("SetViewSize", {nullptr});
        return hostresult::NullArgument;
    }
    // Copied once, so the check and the stored value are the same numbers even if the plug-in
    // changes `*size`.
    const ViewPoint requested = *size;
    if (const Result r = enter("SetViewSize", {double{requested.vert}, double{requested.horz}});
        r != kResultOk)
        return r;
    // A forced result from enter comes first, then validation. NaN or infinity fails isfinite, and
    // zero or negative sides are refused, so a size of 0 by 300 answers InvalidViewSize.
    if (!(std::isfinite(requested.vert) && std::isfinite(requested.horz) && requested.vert > 0.0f &&
          requested.horz > 0.0f))
        return hostresult::InvalidViewSize;
    std::lock_guard<std::mutex> lock(viewMutex_);
    viewSize_ = requested;
    return kResultOk;
}

Result ViewContainer::mouse(const char* operation, const char* parameterId, uint32_t modifiers)
{
    // The ID is logged as text and is also passed to enter as a required pointer.
    return enter(operation, {textArg(parameterId), uint64_t{modifiers}}, parameterId);
}

Result ViewContainer::mouseMultiple(const char* operation, const char* const* parameterIds, uint32_t number,
                                    uint32_t modifiers)
{
    // Recording off leaves this vector empty, so a call that is not recorded allocates nothing.
    std::vector<Arg> args; // built only while the call is recorded
    if (recording())
    {
        args = {uint64_t{number}, uint64_t{modifiers}};
        // With a null array, only the count and the modifiers are logged.
        for (uint32_t i = 0; parameterIds != nullptr && i < number; ++i)
            args.push_back(textArg(parameterIds[i]));
    }
    const Result forced = reply(operation, kResultOk, args);
    if (forced != kResultOk)
        return forced;
    // A null list is refused only when `number` is nonzero, so a null list with a count of 0
    // answers OK.
    return parameterIds != nullptr || number == 0 ? kResultOk : hostresult::NullArgument;
}

Result ViewContainer::HandleParameterMouseDown(const char* parameterId, uint32_t modifiers) noexcept
{
    return mouse("HandleParameterMouseDown", parameterId, modifiers);
}

Result ViewContainer::HandleParameterMouseDrag(const char* parameterId, uint32_t modifiers) noexcept
{
    return mouse("HandleParameterMouseDrag", parameterId, modifiers);
}

Result ViewContainer::HandleParameterMouseUp(const char* parameterId, uint32_t modifiers) noexcept
{
    return mouse("HandleParameterMouseUp", parameterId, modifiers);
}

Result ViewContainer::HandleMultipleParametersMouseDown(const char* const* parameterIds, uint32_t number,
                                                        uint32_t modifiers) noexcept
{
    return mouseMultiple("HandleMultipleParametersMouseDown", parameterIds, number, modifiers);
}

Result ViewContainer::HandleMultipleParametersMouseDrag(const char* const* parameterIds, uint32_t number,
                                                        uint32_t modifiers) noexcept
{
    return mouseMultiple("HandleMultipleParametersMouseDrag", parameterIds, number, modifiers);
}

Result ViewContainer::HandleMultipleParametersMouseUp(const char* const* parameterIds, uint32_t number,
                                                      uint32_t modifiers) noexcept
{
    return mouseMultiple("HandleMultipleParametersMouseUp", parameterIds, number, modifiers);
}

} // namespace aaxhost
