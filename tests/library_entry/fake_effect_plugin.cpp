// A plug-in binary built on the library with the bundle's exports: it describes
// the small test effect (Gain, Mix and the master bypass) and gives describe
// nothing to fault, except in the one step that FAKE_MISBEHAVE names: "start"
// (ACFStartup fails), "value" (Mix's value cannot be read) or "uninitialize".
#include "test_effect.h"

#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_Init.h"

#include <cstdlib>
#include <cstring>

namespace
{

bool misbehaves(const char* step)
{
    const char* chosen = std::getenv("FAKE_MISBEHAVE");
    return chosen != nullptr && std::strcmp(chosen, step) == 0;
}

class FakeEffect : public tambrix::test::TestEffect
{
public:
    static void* Create() { return static_cast<AAX_IACFEffectParameters_V4*>(new FakeEffect); }

    AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override
    {
        if (misbehaves("value") && std::strcmp(id, "Mix") == 0)
            return AAX_ERROR_INVALID_PARAMETER_ID;
        return TestEffect::GetParameterNormalizedValue(id, value);
    }

    AAX_Result Uninitialize() override
    {
        const AAX_Result result = TestEffect::Uninitialize();
        return misbehaves("uninitialize") ? AAX_ERROR_UNIMPLEMENTED : result;
    }
};

} // namespace

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    AAX_IEffectDescriptor* effect = collection->NewDescriptor();
    effect->AddProcPtr(reinterpret_cast<void*>(&FakeEffect::Create), kAAX_ProcPtrID_Create_EffectParameters);
    return collection->AddEffect("com.example.fake", effect);
}

// The library's ACFStartup under another name, so that the one exported can fail.
#define ACFStartup LibraryStartup
#include "AAX_Exports.cpp"
#undef ACFStartup

extern "C" ACF_EXPORT ACFRESULT ACFStartup(IACFUnknown* host)
{
    return misbehaves("start") ? AAX_ERROR_UNIMPLEMENTED : LibraryStartup(host);
}
