// The library's interface over the host's services.
#pragma once

#include "AAX.h"

class AAX_IHostServices
{
public:
    // Public and virtual, unlike the ACF interfaces' protected destructors, so an implementation
    // may be deleted through this pointer.
    virtual ~AAX_IHostServices() {}

    // All three methods are const, so they can be called through a const reference to the
    // services.
    virtual AAX_Result HandleAssertFailure(const char* iFile, int32_t iLine, const char* iNote,
                                           int32_t iFlags) const = 0;
    virtual AAX_Result Trace(int32_t iPriority, const char* iMessage) const = 0;
    virtual AAX_Result StackTrace(int32_t iTracePriority, int32_t iStackTracePriority,
                                  const char* iMessage) const = 0;
};
