/*
 * Reads an effect's parameter and chunk descriptions through IEffectParameters into plain fact
 * records. readParameters asks for the count, clamps it to between 0 and `limit`, and for each
 * index fetches the ID and then seven properties keyed by that ID. readChunks does the same for
 * chunks, clamped to kMaxListedChunks, asking each chunk's size only once its ID is known. Both
 * report the count call's result through an optional out-pointer and still return entries whose
 * own calls failed, with per-entry result fields saying which calls failed.
 */
#include "aaxhost/ParameterFacts.h"

#include <algorithm>
#include <iterator>

namespace aaxhost
{

std::vector<ParameterFacts> readParameters(const IEffectParameters& effect, Result* countResult,
                                           int32_t limit)
{
    int32_t count = 0;
    const Result counted = effect.GetNumberOfParameters(&count);
    if (countResult != nullptr)
        *countResult = counted;
    // A negative count gives an empty list, and a count above `limit` lists only the first `limit`
    // parameters: a count of 500 with a limit of 256 gives 256 entries.
    std::vector<ParameterFacts> parameters(static_cast<std::size_t>(std::clamp(count, 0, limit)));
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        ParameterFacts& p = parameters[i];
        HostString id, name, text;
        p.idResult = effect.GetParameterIDFromIndex(static_cast<int32_t>(i), &id);
        // An entry whose ID call failed keeps its default fields apart from idResult, and none of
        // its other properties are asked for.
        if (p.idResult != kResultOk)
            continue;
        const char* pid = id.text().c_str();
        uint8_t automatable = 0;
        // A braced list evaluates its elements left to right, and each call runs even when an
        // earlier one fails, so every call that succeeds fills its output.
        const Result results[] = {effect.GetParameterName(pid, &name),
                                  effect.GetParameterNormalizedValue(pid, &p.value),
                                  effect.GetParameterDefaultNormalizedValue(pid, &p.defaultValue),
                                  effect.GetParameterNumberOfSteps(pid, &p.steps),
                                  effect.GetParameterType(pid, &p.type),
                                  effect.GetParameterIsAutomatable(pid, &automatable),
                                  effect.GetParameterValueString(pid, &text, 32)};
        // `ok` is true only when all seven calls succeeded; the fields below are filled either
        // way, from whatever each call left.
        p.ok = std::all_of(std::begin(results), std::end(results), [](Result r) { return r == kResultOk; });
        p.id = id.text();
        p.name = name.text();
        p.automatable = automatable != 0;
        p.text = text.text();
    }
    return parameters;
}

std::vector<ChunkFacts> readChunks(const IEffectParameters& effect, Result* countResult)
{
    int32_t count = 0;
    const Result counted = effect.GetNumberOfChunks(&count);
    if (countResult != nullptr)
        *countResult = counted;
    // The same clamping as for parameters: a negative count lists nothing, and a count above
    // kMaxListedChunks is cut to that limit.
    std::vector<ChunkFacts> chunks(static_cast<std::size_t>(std::clamp(count, 0, kMaxListedChunks)));
    for (std::size_t i = 0; i < chunks.size(); ++i)
    {
        ChunkFacts& c = chunks[i];
        c.idResult = effect.GetChunkIDFromIndex(static_cast<int32_t>(i), &c.id);
        // Without an identifier there is nothing to ask the size of.
        c.sizeResult = c.idResult == kResultOk ? effect.GetChunkSize(c.id, &c.size) : c.idResult;
    }
    return chunks;
}

} // namespace aaxhost
