// Running out of memory at any allocation of a run ends it the same way: one line,
// exit status 1, no file left. A preloaded operator new fails the Nth allocation made
// once the tool installed its new-handler, for N spread over the whole run.
#include "subprocess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

struct Sweep
{
    const char* name;
    const char* tool;    // the program's name, as its message begins
    const char* program; // the command line after the tools' folder; $BUNDLE is the bundle
    long samples;        // how many allocations to fail at most, spread evenly over the run
};

const Sweep sweeps[] = {
    {"describe", "aaxhost describe", "aaxhost describe \"$BUNDLE\"", 1000},
    {"render", "aaxhost render", "aaxhost render \"$BUNDLE\" --seconds 0.1 --out \"$OUT.wav\"", 1000},
    {"script", "aaxhost script", "aaxhost script \"$BUNDLE\" s.txt", 1000},
    {"snapshot", "tambrix-editor-snapshot", "tambrix-editor-snapshot --out \"$OUT.png\"", 300},
    {"tambrix_render", "tambrix-render", "tambrix-render --seconds 0.1 --out \"$OUT.wav\"", 1000},
};

// The conversation the script runs: every kind of host call, the editor's too.
const char* const kScript = "param list\nparam set 0 0.1\nparam text 0 0.5\nplay 120 0\nprocess 4\ngui open\n"
                            "chunk get elck\nchunk set juce 0600\ntraces\ngui close\nrelease\n";

class OutOfMemory : public ::testing::TestWithParam<Sweep>
{
};

TEST_P(OutOfMemory, AnyAllocationEndsTheRunWithOneLine)
{
#ifdef TAMBRIX_SANITIZED
    GTEST_SKIP() << "the sanitizer replaces operator new itself";
#endif
    const Sweep& sweep = GetParam();
    std::string dir = ::testing::TempDir() + "out_of_memory_XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    std::ofstream(dir + "/s.txt") << kScript;
    // Outputs that exist already, of a name long enough that its temporary's allocates.
    const std::string out = "an-output-of-a-longer-name";
    const auto writeOld = [&]
    {
        std::ofstream(dir + "/" + out + ".wav") << "old";
        std::ofstream(dir + "/" + out + ".png") << "old";
    };
    writeOld();
    const std::string prefix = "cd " + tambrix::test::quoted(dir) + " && export OUT=" + out +
                               " BUNDLE=" + tambrix::test::quoted(TAMBRIX_BUNDLE) +
                               " && LD_PRELOAD=" + tambrix::test::quoted(FAIL_ALLOCATION) + " ";
    const std::string program = tambrix::test::quoted(TOOLS_DIR) + "/" + sweep.program;
    // What the folder holds: each file's name and its first bytes.
    const auto files = [&prefix]
    {
        return tambrix::test::run(prefix + "ls -A; head -c 3 *").out;
    };
    const std::string before = files();

    const auto counted = tambrix::test::run(prefix + "TAMBRIX_ALLOCATIONS_FILE=count " + program +
                                            " >/dev/null 2>&1; cat count");
    std::filesystem::remove(dir + "/count");
    writeOld();
    const long total = std::atol(counted.out.c_str());
    ASSERT_GT(total, 0);
    // Every allocation of a short run, some spread evenly over a longer one.
    const long samples = std::min(total, sweep.samples);
    // Before aaxhost knows its command, its messages begin with its own name; not after.
    std::string early =
        std::string(sweep.tool).substr(0, 7) == "aaxhost" ? "aaxhost: out of memory\nexit 1\n" : "";
    for (long i = 0; i < samples; ++i)
    {
        const long n = 1 + i * total / samples;
        const auto ended = tambrix::test::run(prefix + "TAMBRIX_FAIL_ALLOCATION=" + std::to_string(n) + " " +
                                              program + " 2>&1 >/dev/null; echo \"exit $?\"");
        if (ended.out != early)
        {
            ASSERT_EQ(ended.out, std::string(sweep.tool) + ": out of memory\nexit 1\n") << "allocation " << n;
            early.clear();
        }
        ASSERT_EQ(files(), before) << "allocation " << n;
    }
    const auto past = tambrix::test::run(prefix + "TAMBRIX_FAIL_ALLOCATION=" + std::to_string(total + 1) +
                                         " " + program + " >/dev/null 2>&1; echo \"exit $?\"");
    EXPECT_EQ(past.out, "exit 0\n");
    EXPECT_EQ(tambrix::test::run(prefix + "ls -A").out,
              "an-output-of-a-longer-name.png\nan-output-of-a-longer-name.wav\ns.txt\n");
    std::filesystem::remove_all(dir);
}

void PrintTo(const Sweep& sweep, std::ostream* out)
{
    *out << sweep.name;
}

std::string sweepName(const ::testing::TestParamInfo<Sweep>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Tools, OutOfMemory, ::testing::ValuesIn(sweeps), sweepName);

} // namespace
