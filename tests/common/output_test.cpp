// An output file as the tools write one, in-process: what is refused as it is
// opened, what a finished file replaces, and what is left where.
#include "row_name.h"
#include "subprocess.h"

#include "tambrix/io/Output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include <string>

namespace
{

struct Case
{
    const char* name;
    const char* setup; // shell commands run first in an empty folder, which is the current one
    const char* path;  // the output; "t.txt" is the run's input
    const char* error; // a part of the error, as the output is opened or committed ("": none)
    const char* after; // a shell command whose output shows what the folder holds then
    const char* shows;
    bool needsRoot = false;
    const char* between = ""; // shell commands run once the output is open, before anything is written
};

const Case cases[] = {
    {"a new file", "", "o.wav", "", "cat o.wav; echo; ls -A", "data\no.wav\nt.txt\n"},
    {"a symbolic link: the file it names is replaced", "echo old > real; ln -s real link", "link", "",
     "readlink link; cat real; echo; ls -A", "real\ndata\nlink\nreal\nt.txt\n"},
    {"a symbolic link to nothing", "ln -s nothing out", "out", "'out' is a symbolic link to nothing",
     "ls -A; test -e nothing || echo none", "out\nt.txt\nnone\n"},
    {"names like the temporary's stay untouched",
     "echo keep > o.wav.partial; echo keep > .o.wav.tmp; echo victim > victim; ln -s victim .o.wav.x",
     "o.wav", "", "cat o.wav; echo; cat o.wav.partial .o.wav.tmp victim; ls -A",
     "data\nkeep\nkeep\nvictim\n.o.wav.tmp\n.o.wav.x\no.wav\no.wav.partial\nt.txt\nvictim\n"},
    {"a replaced file keeps its permissions but set-user-ID", "echo old > o.wav; chmod 7750 o.wav", "o.wav",
     "", "stat -c %a o.wav", "1750\n"},
    {"a full device fails as the data goes out", "", "/dev/full", "cannot write '/dev/full': No space left",
     "ls -A", "t.txt\n"},
    {"a character device, written straight through", "mknod out c 1 3", "out", "", "test -c out && ls -A",
     "out\nt.txt\n", true},
    {"a FIFO taken away before its first bytes go out", "mkfifo f", "f",
     "'f' is no longer a FIFO; it was left alone", "cat f", "precious\n", false, "rm f; echo precious > f"},
    {"a block device", "mknod out b 240 0", "out", "'out' is a block device", "ls -A", "out\nt.txt\n", true},
};

class Output : public ::testing::TestWithParam<Case>
{
};

TEST_P(Output, OpensWritesAndPutsInPlace)
{
    const Case& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    std::string dir = ::testing::TempDir() + "output_XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    ASSERT_EQ(tambrix::test::run(std::string("echo '0 stop' > t.txt; ") + c.setup).exitCode, 0);
    tambrix::io::OutputFile output;
    const bool opened = output.open(c.path, {{"the timeline file", "t.txt"}});
    ASSERT_EQ(tambrix::test::run(c.between).exitCode, 0);
    const bool written = opened && output.write("data", 4) && output.commit();
    EXPECT_EQ(written, *c.error == '\0') << output.error();
    EXPECT_NE(output.error().find(c.error), std::string::npos) << output.error();
    EXPECT_EQ(tambrix::test::run(c.after).out, c.shows);
    ASSERT_EQ(::chdir("/"), 0);
    tambrix::test::run("rm -rf " + tambrix::test::quoted(dir));
}

// The name of a row's test (and what GoogleTest prints of its parameter).
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return tambrix::test::rowName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Files, Output, ::testing::ValuesIn(cases), caseName);

// A descriptor the tool opened itself (close-on-exec) is no stream it was given: its
// name is a path like any other, and the file it leads to is replaced.
TEST(OutputDescriptor, OneOfTheToolsOwnIsNotWrittenThrough)
{
    std::string dir = ::testing::TempDir() + "output_XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/own";
    std::ofstream(path) << "old";
    const int own = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    tambrix::io::OutputFile output;
    EXPECT_TRUE(output.open("/dev/fd/" + std::to_string(own)) && output.write("data", 4) && output.commit())
        << output.error();
    char seen[4] = {};
    EXPECT_EQ(::pread(own, seen, 3, 0), 3);
    EXPECT_STREQ(seen, "old");
    EXPECT_EQ(tambrix::test::run("cat " + tambrix::test::quoted(path)).out, "data");
    ::close(own);
    tambrix::test::run("rm -rf " + tambrix::test::quoted(dir));
}

} // namespace
