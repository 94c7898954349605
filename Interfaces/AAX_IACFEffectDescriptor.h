// The host's effect descriptor, versions 1 and 2.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "acfunknown.h"

/// Version 1 (IID_IAAXEffectDescriptorV1).
class AAX_IACFEffectDescriptor : public IACFUnknown
{
public:
    // The component descriptor comes as a plain IACFUnknown. The numbering starts at 3 here too,
    // and V2 appends 11.
    virtual AAX_Result AddComponent(IACFUnknown* inComponentDescriptor) = 0;                        // 3
    virtual AAX_Result AddName(const char* inPlugInName) = 0;                                       // 4
    virtual AAX_Result AddCategory(uint32_t inCategory) = 0;                                        // 5
    // Pairs a category with the parameter that bypasses it, named by its AAX_CParamID.
    virtual AAX_Result AddCategoryBypassParameter(uint32_t inCategory, AAX_CParamID inParamID) = 0; // 6
    // The procedure pointer is untyped and is told apart only by its AAX_CProcPtrID.
    virtual AAX_Result AddProcPtr(void* inProcPtr, AAX_CProcPtrID inProcID) = 0;                    // 7
    virtual AAX_Result SetProperties(IACFUnknown* inProperties) = 0;                                // 8
    virtual AAX_Result AddResourceInfo(AAX_EResourceType inResourceType, const char* inInfo) = 0;   // 9
    // As with SetProperties, the properties are passed as an IACFUnknown, not as a concrete type.
    virtual AAX_Result AddMeterDescription(AAX_CTypeID inMeterID, const char* inMeterName,
                                           IACFUnknown* inProperties) = 0; // 10

protected:
    ~AAX_IACFEffectDescriptor() = default;
};

/// Version 2 (IID_IAAXEffectDescriptorV2).
class AAX_IACFEffectDescriptor_V2 : public AAX_IACFEffectDescriptor
{
public:
    // This node is keyed by an AAX_CTypeID, whereas a component's AddMIDINode takes a field index.
    virtual AAX_Result AddControlMIDINode(AAX_CTypeID inNodeID, AAX_EMIDINodeType inNodeType,
                                          const char inNodeName[], uint32_t inChannelMask) = 0; // 11

protected:
    ~AAX_IACFEffectDescriptor_V2() = default;
};
