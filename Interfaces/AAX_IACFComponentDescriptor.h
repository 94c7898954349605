// The host's component descriptor, versions 1 to 3.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "AAX_IDma.h"
#include "AAX_Callbacks.h"
#include "acfunknown.h"

/// Version 1 (IID_IAAXComponentDescriptorV1).
class AAX_IACFComponentDescriptor : public IACFUnknown
{
public:
    // The trailing numbers run from 3 through 18 in declaration order and continue in V2 (19) and
    // V3 (20), so each version only appends methods after those of its base.
    virtual AAX_Result Clear() = 0;                                                              // 3
    virtual AAX_Result AddReservedField(AAX_CFieldIndex inFieldIndex, uint32_t inFieldType) = 0; // 4
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex inFieldIndex) = 0;                             // 5
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex inFieldIndex) = 0;                            // 6
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex inFieldIndex) = 0;                   // 7
    virtual AAX_Result AddSampleRate(AAX_CFieldIndex inFieldIndex) = 0;                          // 8
    virtual AAX_Result AddClock(AAX_CFieldIndex inFieldIndex) = 0;                               // 9
    virtual AAX_Result AddSideChainIn(AAX_CFieldIndex inFieldIndex) = 0;                         // 10
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex inFieldIndex, uint32_t inPacketSize,
                                     AAX_EDataInPortType inPortType) = 0; // 11
    // The stem format is a signed int32_t, and the name is a C string in UTF-8.
    virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex inFieldIndex, int32_t inStemFormat,
                                        const char inNameUTF8[]) = 0; // 12
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize,
                                      uint32_t inOptions) = 0;                                      // 13
    // The mode is given as AAX_IDma::EMode, declared in AAX_IDma.h.
    virtual AAX_Result AddDmaInstance(AAX_CFieldIndex inFieldIndex, AAX_IDma::EMode inDmaMode) = 0; // 14
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex inFieldIndex, AAX_EMIDINodeType inNodeType,
                                   const char inNodeName[], uint32_t inChannelMask) = 0; // 15
    // The native variant takes the process, instance-init and background procedures as function
    // pointers and writes one selector to outProcID. Its properties come as another IACFUnknown.
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc inProcessProc, IACFUnknown* inProperties,
                                             AAX_CInstanceInitProc inInstanceInitProc,
                                             AAX_CBackgroundProc inBackgroundProc,
                                             AAX_CSelector* outProcID) = 0; // 16
    // The TI variant takes a module file name and symbol names as strings where the native variant
    // takes function pointers. It also returns one selector through outProcID.
    virtual AAX_Result AddProcessProc_TI(const char inDLLFileNameUTF8[], const char inProcessProcSymbol[],
                                         IACFUnknown* inProperties, const char inInstanceInitProcSymbol[],
                                         const char inBackgroundProcSymbol[],
                                         AAX_CSelector* outProcID) = 0; // 17
    // inMeterIDs points to inMeterCount identifiers, and one field index covers the whole array.
    virtual AAX_Result AddMeters(AAX_CFieldIndex inFieldIndex, const AAX_CTypeID* inMeterIDs,
                                 uint32_t inMeterCount) = 0; // 18

protected:
    // Protected and non-virtual, so a caller cannot delete the object through this interface and
    // must release it through IACFUnknown instead.
    ~AAX_IACFComponentDescriptor() = default;
};

/// Version 2 (IID_IAAXComponentDescriptorV2).
class AAX_IACFComponentDescriptor_V2 : public AAX_IACFComponentDescriptor
{
public:
    // This is the only member V2 adds, numbered after V1's last, so an object that offers only V1
    // lacks it.
    virtual AAX_Result AddTemporaryData(AAX_CFieldIndex inFieldIndex, uint32_t inDataElementSize) = 0; // 19

protected:
    ~AAX_IACFComponentDescriptor_V2() = default;
};

/// Version 3 (IID_IAAXComponentDescriptorV3).
class AAX_IACFComponentDescriptor_V3 : public AAX_IACFComponentDescriptor_V2
{
public:
    /// Registers the process procedures named in the properties; writes their identifiers
    /// and a terminating 0 into outProcIDs (capacity inProcIDsSize).
    virtual AAX_Result AddProcessProc(IACFUnknown* inProperties, AAX_CSelector* outProcIDs,
                                      int32_t inProcIDsSize) = 0; // 20

protected:
    ~AAX_IACFComponentDescriptor_V3() = default;
};
