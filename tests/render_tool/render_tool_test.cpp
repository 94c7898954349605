// The render tools' command line without a processor: options, timeline files,
// the steps of a render and the summary line.
#include "RenderTool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace
{

using namespace tambrix::render;

// Errors from this helper start with "t.txt:N: ", the line number counted from the first line of
// `text`.
Parsed<std::vector<TimelineEvent>> parseText(const std::string& text)
{
    std::istringstream in(text);
    return parseTimeline(in, "t.txt");
}

TEST(RenderOptions, DefaultsAndEveryOption)
{
    const auto d = parseArguments({});
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.result.out, "clock.wav");
    EXPECT_EQ(d.result.rate, 48000);
    EXPECT_EQ(d.result.block, 512);
    EXPECT_EQ(d.result.channels, 2);
    EXPECT_EQ(d.result.bpm, 120.0);
    EXPECT_EQ(d.result.start, 0.0);
    EXPECT_EQ(d.result.seconds, 4.0);
    EXPECT_FALSE(d.result.value.has_value());
    EXPECT_FALSE(d.result.index.has_value());
    // 48000 Hz x 4 seconds.
    EXPECT_EQ(d.result.totalSamples(), 192000);

    // An option takes its value either as the next argument or after '=', as --rate=44100 shows.
    const auto o =
        parseArguments({"--out", "x.wav", "--rate=44100", "--block", "64", "--channels", "6", "--bpm", "93.5",
                        "--start", "-1.25", "--seconds", "0.5", "--value", "0.4", "--timeline", "t"});
    ASSERT_TRUE(o.ok()) << o.error;
    EXPECT_EQ(o.result.out, "x.wav");
    EXPECT_EQ(o.result.rate, 44100);
    EXPECT_EQ(o.result.block, 64);
    EXPECT_EQ(o.result.channels, 6);
    EXPECT_EQ(o.result.bpm, 93.5);
    EXPECT_EQ(o.result.start, -1.25);
    // 44100 Hz x 0.5 seconds.
    EXPECT_EQ(o.result.totalSamples(), 22050);
    EXPECT_EQ(*o.result.value, 0.4);
    EXPECT_EQ(o.result.timelineFile, "t");
    EXPECT_EQ(*parseArguments({"--index", "31"}).result.index, 31u);
}

TEST(RenderOptions, RejectsBadArgumentsWithAMessage)
{
    // A value out of its range, or no number at all: the refusal names the option's limits,
    // which come from the limits' constants.
    const auto limits = [](const std::string& option)
    {
        // An unknown option gives "?", so a name missing from the table shows up as a failed
        // comparison instead of matching an empty text.
        for (const OptionFacts& f : optionFacts())
            if (f.name == option)
                return f.limits;
        return std::string("?");
    };
    EXPECT_EQ(limits("--rate"),
              "a whole number of Hz from " + std::to_string(minRate) + " to " + std::to_string(maxRate));
    EXPECT_EQ(limits("--bpm"), "a tempo above 0 and at most " + tambrix::text::numberText(maxBpm));
    EXPECT_EQ(limits("--index"), "a whole number from 0 to " + std::to_string(maxIndex));
    // Each case draws the same "must be ..., not '...'" refusal: a value out of range, a fraction
    // for a whole number, NaN, infinity, a leading space, or trailing characters after a hex
    // float.
    const std::vector<std::pair<std::string, std::string>> outOfRange{
        {"--rate", "0"},        {"--rate", "48000.5"}, {"--block", "0"},   {"--channels", "65"},
        {"--bpm", "-120"},      {"--bpm", "nan"},      {"--start", "inf"}, {"--seconds", "-1"},
        {"--value", "1e300"},   {"--index", "256"},    {"--index", "-1"},  {"--rate", " 48000"},
        {"--bpm", "0x1p-1074x"}};
    for (const auto& [option, word] : outOfRange)
        EXPECT_EQ(parseArguments({option, word}).error,
                  option + " must be " + limits(option) + ", not '" + word + "'");
    // A value given after '=' is refused in the same form as one given as a separate argument.
    EXPECT_EQ(parseArguments({"--block=x"}).error, "--block must be " + limits("--block") + ", not 'x'");

    // Underflow gets its own message, separate from the range refusal. 1e-320 and 0x1p-1074 are
    // subnormal doubles, while 0x1p-1074x with a trailing character was a plain range error above.
    // The last two cases expect an empty error: --help or -h wins even after an unknown option or
    // a bad value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad{
        {{"--value", "1e-320"},
         "--value cannot be '1e-320': it underflows (closer to 0 than the smallest normal double)"},
        {{"--bpm", "0x1p-1074"},
         "--bpm cannot be '0x1p-1074': it underflows (closer to 0 than the smallest normal double)"},
        {{"--value", "0.2", "--index", "6"}, "--value and --index cannot be given together"},
        {{"--out"}, "option --out needs a value"},
        {{"--frobnicate=1"}, "unknown option '--frobnicate=1'"},
        {{"--\x1B[2J"}, "unknown option '--\\x1B[2J'"},
        {{"clock.wav"}, "unexpected argument 'clock.wav'"},
        {{"--seconds", "1e-9"}, "--seconds gives no samples at this rate"},
        {{"--timeline", ""}, "--timeline needs a file name"},
        {{"--out="}, "--out needs a file name"},
        // The usage, asked for where an option may stand, goes before any refusal.
        {{"--frobnicate", "--help"}, ""},
        {{"--rate", "1", "-h"}, ""}};
    // An empty expected message also stands for the usage request, where the parse reports no
    // error.
    for (const auto& [args, message] : bad)
        EXPECT_EQ(parseArguments(args).error, message);
}

// docs/tools.md's table of options says what the option table says: every option, its
// default, and the limits its refusals name.
TEST(RenderOptions, TheToolsDocTableMatchesTheOptionTable)
{
    // If the file cannot be opened, no rows are read and the count check below fails.
    std::ifstream doc(TOOLS_DOC);
    std::string line;
    // Skips every line up to this tool's heading.
    while (std::getline(doc, line) && line != "## tambrix-render")
    {
    }
    std::map<std::string, std::vector<std::string>> rows; // first cell to the other cells, backticks removed
    // Before the first row is stored, lines that do not begin with "| `" (text, the header row,
    // the separator) are skipped; after that, the first such line ends the table.
    while (std::getline(doc, line) && (rows.empty() || line.rfind("| `", 0) == 0))
    {
        if (line.rfind("| `", 0) != 0)
            continue;
        line.erase(std::remove(line.begin(), line.end(), '`'), line.end());
        std::vector<std::string> cells;
        // For "| `--rate N` | `48000` | ... |", removing backticks and the leading '|' leaves "
        // --rate N | 48000 | ..."; each cell then loses its first and last character (the padding
        // spaces), and a cell of two characters or fewer becomes empty.
        std::istringstream split(line.substr(1));
        for (std::string cell; std::getline(split, cell, '|');)
            cells.push_back(cell.size() > 2 ? cell.substr(1, cell.size() - 2) : "");
        rows[cells.at(0)] = cells;
    }
    const std::vector<OptionFacts> facts = optionFacts();
    EXPECT_EQ(rows.size(), facts.size());
    for (const OptionFacts& f : facts)
    {
        // A row's first cell is the option's name and its value placeholder, separated by one
        // space.
        const auto row = rows.find(f.name + " " + f.value);
        ASSERT_NE(row, rows.end()) << f.name;
        EXPECT_EQ(row->second.at(1), f.byDefault) << f.name;
        // The limits only need to appear somewhere in the third cell, so the doc may say more than
        // the refusals do.
        EXPECT_NE(row->second.at(2).find(f.limits), std::string::npos) << f.name << ": " << f.limits;
    }
}

TEST(Timeline, ParsesEventsCommentsAndBlankLines)
{
    // The byte-order mark at the start, comment lines, blank lines, leading spaces and trailing
    // '#' comments are all ignored; two events at the same sample (1000) are allowed.
    const auto t = parseText("\xEF\xBB\xBF# a timeline, after a byte-order mark\n"
                             "\n"
                             "0 stop\n"
                             "  1000 play 120 0.3   # start late in the bar\n"
                             "1000 value 0\n"
                             "48000 stop\n");
    ASSERT_TRUE(t.ok()) << t.error;
    ASSERT_EQ(t.result.size(), 4u);
    EXPECT_EQ(t.result[0].kind, TimelineEvent::Kind::stop);
    EXPECT_EQ(t.result[1].kind, TimelineEvent::Kind::play);
    EXPECT_EQ(t.result[1].sample, 1000);
    EXPECT_EQ(t.result[1].bpm, 120.0);
    EXPECT_EQ(t.result[1].number, 0.3);
    EXPECT_EQ(t.result[2].kind, TimelineEvent::Kind::value);
    EXPECT_EQ(t.result[2].number, 0.0);
    EXPECT_EQ(t.result[3].sample, 48000);

    // Events at or after the render's end are checked, then left out.
    std::istringstream ended("0 stop\n48000 stop\n"), wrongAfterTheEnd("0 stop\n48000 pause\n");
    // The third argument is the render's length in samples, so the stop at 48000 is dropped and
    // one event remains; without that argument, as above, all four are kept.
    EXPECT_EQ(parseTimeline(ended, "t.txt", 48000).result.size(), 1u);
    EXPECT_EQ(parseTimeline(wrongAfterTheEnd, "t.txt", 48000).error,
              "t.txt:2: unknown event 'pause' (expected play, stop or value)");
}

TEST(Timeline, MalformedLineIsAnErrorNamingTheLine)
{
    // The last one: a byte-order mark may begin a file, not a later line.
    const std::vector<std::string> bad{
        "x play 120 0", "-5 stop",  "10 play 120",   "10 play 0 0",         "10 play 120 q",
        "10 stop now",  "10 value", "10 value nan",  "10 value -1e40",      "10 pause",
        "10",           "1.5 stop", "10 play nan 0", "\xEF\xBB\xBF 10 stop"};
    for (const auto& line : bad)
    {
        const auto t = parseText("0 stop\n\n" + line + "\n");
        EXPECT_FALSE(t.ok()) << line;
        EXPECT_EQ(t.error.rfind("t.txt:3: ", 0), 0u) << t.error;
        EXPECT_TRUE(t.result.empty());
    }
    const auto order = parseText("100 stop\n50 play 120 0\n");
    EXPECT_EQ(order.error.rfind("t.txt:2: ", 0), 0u) << order.error;

    // Words are shown with their control bytes escaped, cut after 64 characters.
    const std::vector<std::pair<std::string, std::string>> shown{
        {std::string("0 \x1B[2J\0\n", 8),
         "t.txt:1: unknown event '\\x1B[2J\\x00' (expected play, stop or value)"},
        {"0 value " + std::string(100, '9') + "\n",
         "t.txt:1: V must be a number of magnitude at most 1e9, not '" + std::string(64, '9') + "\u2026'"},
        {"0 play 120 1e-320\n",
         "t.txt:1: PPQ cannot be '1e-320': it underflows (closer to 0 than the smallest normal double)"}};
    for (const auto& [text, message] : shown)
        EXPECT_EQ(parseText(text).error, message);
}

TEST(RenderSummary, OneLineOfJsonForAnyFileName)
{
    RenderSummary summary;
    summary.samples = 10;
    summary.channels = 1;
    summary.rate = 48000;
    summary.pulses = 2;
    // A tab, a quote, a backslash, a newline, a control byte and a two-byte UTF-8 letter must all
    // be escaped so that the line stays single and parses back to the same bytes.
    const std::string name = "a\tb\"c\\d\n\x01\xc3\xa9.wav";
    const std::string line = summaryJson(summary, name);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.rfind("{\"out\":", 0), 0u) << line;
    // After "out", the fields come in this fixed order.
    EXPECT_EQ(line.substr(line.find(",\"samples\"")),
              ",\"samples\":10,\"channels\":1,\"rate\":48000,\"pulses\":2}");
    EXPECT_EQ(nlohmann::json::parse(line).at("out"), name);
    // Bytes that are not UTF-8 come out as U+FFFD.
    EXPECT_EQ(nlohmann::json::parse(summaryJson(summary, "x\xff.wav")).at("out"), "x\xef\xbf\xbd.wav");
}

TEST(RenderTool, FinishedRunsOnceTheFileIsInPlaceAndAFailedRunLeavesNothing)
{
    RenderOptions options;
    options.rate = 1000;
    options.seconds = 0.01;
    options.channels = 1;
    const float silence[10] = {};
    RenderSteps steps;
    steps.prepare = [](std::string&)
    {
        return 0;
    };
    steps.play = [&silence](const FrameSink& sink, RenderSummary&, std::string&)
    {
        // Ten frames of one channel are exactly 0.01 s at 1000 Hz, which is all the options ask
        // for.
        return sink(silence, 10);
    };
    std::ostringstream out, err;
    std::vector<std::string> seen; // what `out` held and whether the file was there
    // Records what `out` held and whether the file existed at the moment `finished` runs, so a
    // lone "file" means it ran once, with the file already in place and nothing yet written to
    // `out`.
    steps.finished = [&]
    {
        seen.push_back(out.str() + (std::filesystem::is_regular_file(options.out) ? "file" : "none"));
    };

    options.out = ::testing::TempDir() + "render_core_test.wav";
    EXPECT_EQ(runRenderTool("t", "", "", options, steps, out, err), 0) << err.str();
    EXPECT_EQ(seen, std::vector<std::string>{"file"});
    std::filesystem::remove(options.out);

    // A folder in the way: refused before anything is rendered.
    options.out = ::testing::TempDir() + "render_core_test_folder";
    // A directory at the output path gives exit code 2, and `seen` stays at one entry, so
    // `finished` did not run.
    std::filesystem::create_directories(options.out);
    EXPECT_EQ(runRenderTool("t", "", "", options, steps, out, err), 2);
    EXPECT_EQ(seen.size(), 1u);
    std::filesystem::remove(options.out);
}

} // namespace
