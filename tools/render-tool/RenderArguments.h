#pragma once

// How the render tools read a render from their command line: the options' table
// (their usage, and what the table of docs/tools.md says of them), the arguments parsed
// by it, and the timeline file the options name.

#include "tambrix/render/RenderOptions.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace tambrix::render
{

// The outcome of a parse: `error` is empty on success.
template <typename T>
struct Parsed
{
    T result{};
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses command-line arguments (without the program's name). Does not read the
// timeline file. -h or --help wherever an option may stand asks for the usage,
// whatever else is there.
Parsed<RenderOptions> parseArguments(const std::vector<std::string>& args);

// Parses timeline text; `source`, as a message shows it, prefixes messages ("NAME:LINE: ..."). Events
// at or after `endSample` are checked, then left out: they never take effect.
Parsed<std::vector<TimelineEvent>> parseTimeline(std::istream& in, const std::string& source,
                                                 std::int64_t endSample = INT64_MAX);

// Reads the options' timeline file, if any ("-": standard input), into
// `options.timeline`; the reason on failure.
std::string readTimeline(RenderOptions& options);

// What the usage (and the table of docs/tools.md) says of a command-line option.
struct OptionFacts
{
    std::string name;  // "--rate"
    std::string value; // the value's name: "HZ"
    std::string what;  // "sample rate"
    std::string
        limits; // what the value must be: "a whole number of Hz from 1000 to 768000"; empty for a file
    std::string byDefault; // "48000"; empty when there is none
};

// Every option's facts, in the usage's order.
std::vector<OptionFacts> optionFacts();

// The options' usage lines (each tool puts its own usage line first).
std::string optionsUsage();

// Whether `arg` is an option that takes the next argument as its value.
bool takesNextArgument(const std::string& arg);

} // namespace tambrix::render
