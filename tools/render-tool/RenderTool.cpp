/*
 * Carries out the shared part of a render tool once its arguments are parsed: it checks the parse,
 * the help request and the WAV size, refuses an output that is one of the inputs, then reads the
 * timeline. It opens the output through WavWriter, calls the tool's prepare and play steps (play
 * writes through a sink bound to the writer) and finishes the file. Each failure is written to err
 * as "NAME: reason" and returns an exit status.
 */
#include "RenderTool.h"

#include "WavWriter.h"

#include "tambrix/text/Json.h"

#include <algorithm>
#include <ostream>

namespace tambrix::render
{

std::string summaryJson(const RenderSummary& summary, const std::string& out)
{
    const text::Json json{{"out", out},
                          {"samples", summary.samples},
                          {"channels", summary.channels},
                          {"rate", summary.rate},
                          {"pulses", summary.pulses}};
    return text::jsonText(json);
}

int runRenderTool(const std::string& name, const std::string& usage, const std::string& parseError,
                  RenderOptions& options, const RenderSteps& steps, std::ostream& out, std::ostream& err)
{
    const auto failed = [&err, &name](const std::string& reason, int status)
    {
        err << name << ": " << reason << "\n";
        return status;
    };
    if (!parseError.empty())
        return io::usageError(err, name, parseError);
    if (options.help)
    {
        out << usage;
        return io::exitSuccess;
    }
    // Also clamps the block below: a block of 4096 with 1000 samples in all becomes 1000.
    const std::int64_t total = options.totalSamples();
    // Refused before any file is made, using the same limit WavWriter::open checks.
    if (total > WavWriter::maxFrames(options.channels))
        return io::usageError(err, name,
                              std::to_string(total) + " samples of " + std::to_string(options.channels) +
                                  " channels do not fit a WAV file; render fewer seconds");

    // No block is longer than the whole render: the buffers are sized by the shorter.
    options.block = static_cast<int>(std::min<std::int64_t>(options.block, std::max<std::int64_t>(total, 1)));

    // A copy, so the timeline file joins the inputs without changing the tool's steps.
    std::vector<io::Input> inputs = steps.inputs;
    if (!options.timelineFile.empty())
        inputs.push_back({"the timeline file", options.timelineFile});
    // Runs before the timeline is read, so a timeline named "-" while the WAV also goes to
    // standard output is refused without reading anything.
    if (const std::string refusal = io::standardOutputRefusal(inputs); !refusal.empty())
        return failed(refusal, io::exitUsage);
    if (const std::string unread = readTimeline(options); !unread.empty())
        return failed(unread, io::exitUsage);
    WavWriter writer;
    if (!writer.open(options.out, inputs, options.channels, options.rate, total))
        return failed(writer.error(), writer.failureStatus());
    std::string error;
    if (const int prepared = steps.prepare(error); prepared != io::exitSuccess)
        return failed(error, prepared);
    RenderSummary summary;
    const bool rendered = steps.play(
        [&writer](const float* frames, int count) { return writer.write(frames, count); }, summary, error);
    // Made before the file is in place, so that running out of memory never ends a run that kept it.
    const std::string summaryLine = summaryJson(summary, options.out) + '\n';
    // The writer's error comes first: when the sink failed, play's own error may only echo that
    // failure.
    if (!rendered || !writer.finish())
        return failed(writer.error().empty() ? error : writer.error(), io::exitFailure);
    if (steps.finished)
        steps.finished();
    // Written out with the rest of standard output as the tool ends, where a failure is reported.
    (writer.toStandardOutput() ? err : out) << summaryLine;
    // Success only after the file is committed and the summary is queued on its stream.
    return io::exitSuccess;
}

} // namespace tambrix::render
