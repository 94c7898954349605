/*
 * Reads a render's command-line options through one static table, in which each entry pairs what
 * the usage prints with a setter that parses a value into a RenderOptions field and returns a
 * refusal (empty when the value was taken). parseArguments looks each argument up in that table
 * and feeds the setter either the text after "=" or the next argument, keeping only the first
 * refusal. optionFacts and optionsUsage walk the same table, so the usage lists options in the
 * order they are defined. The timeline file is parsed separately, by readTimeline through
 * parseTimeline, once the options give the render's total sample count.
 */
#include "RenderArguments.h"

#include "tambrix/io/Input.h"
#include "tambrix/text/Words.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace tambrix::render
{
namespace
{

using text::numberText;
using text::readNumber;

// Each rule carries the words a refusal uses for the value and its limits, which limits() turns
// into the usage's text.
const text::WholeRule rateRule{"a whole number of Hz", minRate, maxRate};
const text::WholeRule blockRule{"a whole number", 1, maxBlock};
const text::WholeRule channelsRule{"a whole number", 1, maxChannels};
const text::RealRule secondsRule{"a length", 0.0, maxSeconds, true};
const text::WholeRule indexRule{"a whole number", 0, maxIndex};
// Timeline sample numbers: any non-negative 64-bit value, so events may lie past the render's end
// and are dropped later.
const text::WholeRule sampleRule{"a whole number", 0, INT64_MAX};

// A command-line option: what the usage and docs/tools.md say of it, and what it sets
// (the refusal when it cannot).
struct Option
{
    OptionFacts facts;
    // Gets the value's text and the option's name as given (for the refusal); returns an empty
    // string when the field was set.
    std::function<std::string(RenderOptions& options, const std::string& word, const std::string& subject)>
        set;
};

// Sets `field` to a number read by `rule` (a whole one into a field of another
// type: its rule keeps it in range).
template <class Rule, class T>
auto number(const Rule& rule, T RenderOptions::*field)
{
    // The rule is held by reference, so it must outlive the table, as the namespace-scope rules
    // above do.
    return [&rule, field](RenderOptions& options, const std::string& word, const std::string& subject)
    {
        decltype(rule.low) value{}; // std::int64_t for a whole number, double for a real one
        std::string refusal = readNumber(word, rule, subject, value);
        // The field changes only on success, so a refused value leaves the earlier or default
        // value in place.
        if (refusal.empty())
            options.*field = static_cast<T>(value);
        return refusal;
    };
}

// Sets `field` to a file name.
auto fileName(std::string RenderOptions::*field)
{
    return [field](RenderOptions& options, const std::string& word, const std::string& subject)
    {
        // The field is set even to an empty name, but the returned refusal is what parseArguments
        // reports.
        options.*field = word;
        return word.empty() ? subject + " needs a file name" : std::string();
    };
}

const std::vector<Option>& options()
{
    using O = RenderOptions;
    // The defaults shown in the usage come from a default-constructed RenderOptions, the same
    // object the parse starts from.
    static const O d; // the defaults
    // Built once, on first use, as a function-local static; its order is the usage's order.
    static const std::vector<Option> table{
        {{"--out", "FILE", "output WAV file (32-bit float), - for standard output", "", d.out},
         fileName(&O::out)},
        {{"--rate", "HZ", "sample rate", rateRule.limits(), std::to_string(d.rate)},
         number(rateRule, &O::rate)},
        {{"--block", "N", "samples per block", blockRule.limits(), std::to_string(d.block)},
         number(blockRule, &O::block)},
        {{"--channels", "N", "output channels", channelsRule.limits(), std::to_string(d.channels)},
         number(channelsRule, &O::channels)},
        {{"--bpm", "X", "tempo", tempoRule.limits(), numberText(d.bpm)}, number(tempoRule, &O::bpm)},
        {{"--start", "PPQ", "position at the first sample", positionRule.limits(), numberText(d.start)},
         number(positionRule, &O::start)},
        {{"--seconds", "S", "length", secondsRule.limits(), numberText(d.seconds)},
         number(secondsRule, &O::seconds)},
        {{"--value", "V", "normalised \"Time Signature\"", valueRule.limits(), "the plug-in's own"},
         number(valueRule, &O::value)},
        {{"--index", "N", "time-signature index, sent as the value N/30", indexRule.limits(), ""},
         number(indexRule, &O::index)},
        {{"--timeline", "FILE",
          "host transport events, one a line (SAMPLE play BPM PPQ | SAMPLE stop | SAMPLE value V), "
          "- for standard input",
          "", ""},
         fileName(&O::timelineFile)},
    };
    return table;
}

// The option called `name`, or null.
const Option* findOption(std::string_view name)
{
    const auto& table = options();
    // Exact match on the whole name, so an abbreviation such as "--rat" is not found.
    const auto option =
        std::find_if(table.begin(), table.end(), [name](const Option& x) { return name == x.facts.name; });
    return option == table.end() ? nullptr : &*option;
}

} // namespace

std::vector<OptionFacts> optionFacts()
{
    std::vector<OptionFacts> facts;
    for (const Option& option : options())
        facts.push_back(option.facts);
    return facts;
}

std::string optionsUsage()
{
    std::string text;
    for (const Option& option : options())
    {
        const OptionFacts& f = option.facts;
        std::string left = f.name + " " + f.value;
        // Pads the name and value to 17 columns so the descriptions line up; a longer left part is
        // kept whole. For example, "--rate HZ" (9 characters) gets 8 spaces.
        left.resize(std::max<std::size_t>(left.size(), 17), ' ');
        const std::string byDefault = f.byDefault.empty() ? "" : "default " + f.byDefault;
        // Limits and default are joined by "; " only when both exist: "--rate" shows "(a whole
        // number of Hz ...; default 48000)", "--timeline" shows no parentheses at all.
        const std::string notes = f.limits + (f.limits.empty() || byDefault.empty() ? "" : "; ") + byDefault;
        text += "  " + left + f.what + (notes.empty() ? "" : " (" + notes + ")") + "\n";
    }
    return text;
}

bool takesNextArgument(const std::string& arg)
{
    // Every option in the table takes a value, so a match means the next argument belongs to it;
    // "--rate=44100" is not found, since the name still holds the "=".
    return findOption(arg) != nullptr;
}

Parsed<RenderOptions> parseArguments(const std::vector<std::string>& args)
{
    Parsed<RenderOptions> parsed;
    RenderOptions& o = parsed.result;
    // The first refusal is the one reported, unless the usage was asked for anywhere.
    const auto refuse = [&parsed](const std::string& text)
    {
        if (parsed.error.empty())
            parsed.error = text;
    };

    for (std::size_t i = 0; i < args.size(); ++i)
    {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits "--rate=44100" into "--rate" and "44100"; only arguments starting with "--" are
        // split, so "-x=1" stays whole.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            value = name.substr(equals + 1);
            name.resize(equals);
        }

        // Help only sets the flag and parsing goes on; "--help=1" carries a value, so it is
        // refused as an unknown option instead.
        if (!value && (name == "--help" || name == "-h"))
        {
            o.help = true;
            continue;
        }
        const Option* option = findOption(name);
        if (option == nullptr)
        {
            // The refusal names the argument whole, including any "=value", and calls it an option
            // only when it starts with '-'.
            refuse((args[i].rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") +
                   text::printable(args[i]) + "'");
            continue;
        }
        if (!value && i + 1 >= args.size())
        {
            refuse("option " + name + " needs a value");
            continue;
        }
        // The next argument is taken whatever it looks like, so "--out --rate" sets out to
        // "--rate".
        if (!value)
            value = args[++i];
        // An empty refusal is ignored, so every later option is still set after a refusal.
        refuse(option->set(o, *value, name));
    }

    // The usage wins over every refusal collected above and over the checks below.
    if (o.help)
    {
        parsed.error.clear();
        return parsed;
    }
    // Checked after the loop, so these see the final values whichever order the options came in.
    if (o.value && o.index)
        refuse("--value and --index cannot be given together");
    if (o.totalSamples() < 1)
        refuse("--seconds gives no samples at this rate");
    return parsed;
}

Parsed<std::vector<TimelineEvent>> parseTimeline(std::istream& in, const std::string& source,
                                                 std::int64_t endSample)
{
    Parsed<std::vector<TimelineEvent>> parsed;
    std::string line;
    std::int64_t lineNumber = 0;
    std::int64_t previousSample = 0;

    for (io::LineRead read; (read = io::readLine(in, line, lineNumber)) != io::LineRead::endOrError;)
    {
        // Clears the events so a failed parse never returns some of them; the line number is the
        // one readLine has just counted.
        const auto fail = [&](const std::string& text)
        {
            parsed.result.clear();
            parsed.error = source + ":" + std::to_string(lineNumber) + ": " + text;
            return parsed;
        };
        if (read == io::LineRead::tooLong)
            return fail(io::lineTooLong);

        const auto words = text::lineWords(line, 5); // four at most, and one to tell too many
        // Lines with no words are skipped.
        if (words.empty())
            continue;

        TimelineEvent event;
        if (std::string refusal = readNumber(words[0], sampleRule, "SAMPLE", event.sample); !refusal.empty())
            return fail(refusal);
        // Equal samples are allowed: only a strictly earlier one is refused.
        if (event.sample < previousSample)
            return fail("sample " + text::printable(words[0]) + " comes before the previous event's sample " +
                        std::to_string(previousSample) + " (events must be in order)");
        if (words.size() < 2)
            return fail("missing event after the sample number (play, stop or value)");

        const std::string_view kind = words[1];
        std::string refusal;
        if (kind == "play")
        {
            if (words.size() != 4)
                return fail("expected 'SAMPLE play BPM PPQ'");
            event.kind = TimelineEvent::Kind::play;
            // PPQ is read only when the tempo was taken, so the first bad word is the one
            // reported.
            refusal = readNumber(words[2], tempoRule, "BPM", event.bpm);
            if (refusal.empty())
                refusal = readNumber(words[3], positionRule, "PPQ", event.number);
        }
        else if (kind == "stop")
        {
            if (words.size() != 2)
                return fail("expected 'SAMPLE stop'");
            event.kind = TimelineEvent::Kind::stop;
        }
        else if (kind == "value")
        {
            if (words.size() != 3)
                return fail("expected 'SAMPLE value V'");
            event.kind = TimelineEvent::Kind::value;
            // A value event keeps V in the same field a play event uses for its position.
            refusal = readNumber(words[2], valueRule, "V", event.number);
        }
        else
        {
            return fail("unknown event '" + text::printable(kind) + "' (expected play, stop or value)");
        }
        if (!refusal.empty())
            return fail(refusal);

        // Updated also for events past the end, so those are still checked for order.
        previousSample = event.sample;
        // Only kept events count against maxEvents: once maxEvents events lie before the end, one
        // more before the end fails, while any number at or past the end are accepted and dropped.
        if (event.sample < endSample && parsed.result.size() == maxEvents)
            return fail("more than " + std::to_string(maxEvents) + " events before the render's end");
        if (event.sample < endSample)
            parsed.result.push_back(event);
    }
    return parsed;
}

std::string readTimeline(RenderOptions& options)
{
    // Cleared first, so no file or a failure leaves no timeline behind.
    options.timeline.clear();
    if (options.timelineFile.empty())
        return {};
    io::InputFile file;
    if (!file.open(options.timelineFile))
        return file.error();
    auto timeline = parseTimeline(file.stream(), file.name(), options.totalSamples());
    // A read error is reported before any parse error, since the parse saw only the text read
    // before it.
    if (std::string failure = file.readError(); !failure.empty())
        return failure;
    if (!timeline.ok())
        return timeline.error;
    options.timeline = std::move(timeline.result);
    return {};
}

} // namespace tambrix::render
