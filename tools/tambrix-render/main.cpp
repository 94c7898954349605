// tambrix-render: plays a simulated host transport through the clock processor and
// writes the clock signal to a 32-bit float WAV file.

#include "ClockRender.h"
#include "MetronaAudioProcessor.h"

#include "RenderTool.h"

#include <iostream>
#include <memory>

namespace
{

int run(int argc, char** argv)
{
    using namespace tambrix::render;

    // Arguments after the program name are parsed; any parse error stays in parsed.error and is
    // handed to runRenderTool instead of stopping here.
    auto parsed = parseArguments({argv + 1, argv + argc});
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    // Declared after juce so it is destroyed first, while the JUCE initialiser is still alive.
    std::unique_ptr<MetronaAudioProcessor> processor;
    RenderSteps steps;
    RenderOptions& options = parsed.result;
    steps.prepare = [&](std::string& error)
    {
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        processor = std::make_unique<MetronaAudioProcessor>();
        // Any prepareClock failure maps to the usage exit code.
        return prepareClock(*processor, options, error) ? tambrix::io::exitSuccess : tambrix::io::exitUsage;
    };
    steps.play = [&](const FrameSink& sink, RenderSummary& summary, std::string& error)
    {
        // Dereferences processor, which only prepare creates, so prepare must run before play.
        return playClock(*processor, options, sink, summary, error);
    };
    const std::string usage =
        "usage: tambrix-render [options]\n"
        "Plays a host transport through the clock processor and writes what its outputs "
        "carry to a WAV file.\n" +
        optionsUsage();
    return runRenderTool("tambrix-render", usage, parsed.error, options, steps, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv)
{
    return tambrix::io::runTool("tambrix-render", argc, argv, run);
}
