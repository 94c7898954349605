/*
 * Implements `aaxhost render`. parseRenderCommand takes BUNDLE and --bypass out of the arguments
 * and hands the rest to tambrix::render::parseArguments. runRenderCommand then drives
 * runRenderTool through three callbacks that share the session, the instance and the close result
 * by reference. prepare loads and starts the bundle and makes the play instance. play renders
 * through the instance, releases it and closes the session. finished warns when objects were still
 * live.
 */
#include "RenderCommand.h"

#include "BundleArgument.h"
#include "RenderTool.h"

#include <ostream>

namespace aaxhost::tool
{

tambrix::render::Parsed<RenderCommandLine> parseRenderCommand(const std::vector<std::string>& args)
{
    tambrix::render::Parsed<RenderCommandLine> parsed;
    std::vector<std::string> rest;
    bool haveBundle = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--bypass")
            parsed.result.options.bypass = true;
        else if (!haveBundle && (arg.empty() || arg[0] != '-'))
        {
            parsed.result.bundle = arg; // the first argument that is no option nor an option's value
            haveBundle = true;
        }
        else
        {
            rest.push_back(arg);
            // An option that takes a value keeps that value with it, so in "--out x.wav B" the
            // word x.wav is never taken as BUNDLE. A trailing option with no value is passed on
            // alone for parseArguments to judge.
            if (tambrix::render::takesNextArgument(arg) && i + 1 < args.size())
                rest.push_back(args[++i]);
        }
    }
    auto options = tambrix::render::parseArguments(rest);
    parsed.error = options.error;
    parsed.result.options.render = std::move(options.result);
    // Help needs no bundle. When haveBundle is true but the bundle is empty, the first non-option
    // word was an empty string.
    if (parsed.ok() && parsed.result.bundle.empty() && !parsed.result.options.render.help)
        parsed.error = haveBundle ? "BUNDLE needs a file name"
                                  : "missing BUNDLE (the tambrix.aaxplugin folder or its binary)";
    return parsed;
}

std::string renderUsage()
{
    return "usage: aaxhost render BUNDLE [--bypass] [options]\n"
           "Plays the host transport through the bundle's effect and writes what its outputs carry to a WAV "
           "file.\n"
           "--bypass turns the master bypass on. The options are those of tambrix-render:\n" +
           tambrix::render::optionsUsage() + bundleNote;
}

int runRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    auto parsed = parseRenderCommand(args);
    RenderCommandLine& command = parsed.result;
    play::PlayOptions& options = command.options;
    std::unique_ptr<PluginSession> session;
    std::unique_ptr<EffectInstance> instance;
    Result live = kResultOk;
    tambrix::render::RenderSteps steps;
    steps.inputs.push_back(bundleInput(command.bundle));
    steps.prepare = [&](std::string& error)
    {
        session = PluginSession::load(command.bundle, &error);
        if (!session)
            return tambrix::io::exitUsage; // the bundle cannot be loaded
        if (!session->start(&error))
            return tambrix::io::exitFailure;
        instance = play::makePlayInstance(*session, options, &error);
        if (instance)
            return tambrix::io::exitSuccess;
        // A channel count the bundle has no component for is a bad option, not a failure.
        const int channels = options.render.channels;
        // When a component exists for that channel count, the failure lies with the plug-in, so it
        // is not a usage error.
        return session->componentFor(channels, channels) ? tambrix::io::exitFailure : tambrix::io::exitUsage;
    };
    steps.play = [&](const tambrix::render::FrameSink& sink, tambrix::render::RenderSummary& summary,
                     std::string& error)
    {
        const bool rendered = play::playThroughInstance(*instance, options, sink, summary, error);
        // The instance goes before close(), so close() is not counting the instance's own objects.
        // A result other than kResultOk is kept for the warning in finished.
        instance.reset();
        live = session->close();
        return rendered;
    };
    steps.finished = [&]
    {
        if (live != kResultOk)
            err << "aaxhost render: warning: " << live << " plug-in objects still live at unload\n";
    };
    return tambrix::render::runRenderTool("aaxhost render", renderUsage(), parsed.error, options.render,
                                          steps, out, err);
}

} // namespace aaxhost::tool
