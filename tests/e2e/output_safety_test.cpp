// The three tools as a user runs them, with hostile outputs: each writes only
// the regular file it was asked to write, refuses what it must not touch before
// any work, leaves nothing behind when it fails or is killed, and reports a
// failed standard output.
#include "row_name.h"
#include "subprocess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{

#ifdef TAMBRIX_SANITIZED
// kSanitized turns the TAMBRIX_SANITIZED build flag into a value, so the test body can skip rows
// with an ordinary if rather than with preprocessor branches; rows marked unsanitized are skipped
// whenever it is true.
constexpr bool kSanitized = true;
#else
// Without the flag no row is skipped for sanitizing; only the root and namespace conditions can
// skip it.
constexpr bool kSanitized = false;
#endif

// One scenario for OutputSafety.Row. setup prepares a fresh folder, command runs the tools with
// standard error sent to a file, exitCode and message are checked against that run, and the
// standard output of after must equal shows exactly. The three flags at the end default to false,
// so most rows spell out only the first seven fields.
struct Row
{
    // Also the test's name, through rowName, and what PrintTo prints. The names should differ from
    // row to row, as GoogleTest refuses two parameterized tests of one name.
    const char* name;
    // Runs in the same shell prefix as the command, so the tool variables are set and the current
    // folder is the row's own. An empty setup becomes "true", and it must exit 0 or the row stops
    // at an assertion.
    const char* setup;   // shell commands run first in an empty folder
    // The test body wraps this in braces before redirecting standard error, so every command of
    // the list, backgrounded ones and the writing helper included, writes to the captured file.
    // exitCode is compared with the status of the whole group, that is, its last command.
    const char* command; // $RENDER, $AAXHOST, $SNAPSHOT, $BUNDLE and $BINARY name the tools and the bundle,
                         // $OOM a plug-in that runs out of memory as it registers
    int exitCode;
    // Looked for with find, so "" matches any standard error. Rows whose command sends standard
    // error to a file of its own (2>e) capture nothing here and check the text through after
    // instead.
    const char* message; // a part of what it writes to standard error
    // Run in a new shell once the command has finished. Only its standard output is compared, so
    // diagnostics it writes to standard error do not count.
    const char* after;   // a shell command whose (short) output shows what the folder holds then
    // Compared byte for byte, trailing newlines included. In a chain such as "cmp ... && ls -A", a
    // failed comparison yields "", so damage to a file shows up as a missing listing.
    const char* shows;
    // The row is skipped unless the effective user ID is 0. Rows that use mknod, setpriv, chown or
    // mount set it.
    bool needsRoot = false;
    // Set by rows whose command lowers a ulimit (virtual memory, descriptors, file size) or
    // otherwise depends on the process's exact memory or descriptor use.
    bool unsanitized = false;     // limits the sanitizers' own needs would break
    // Checked for each row by running "unshare -r -m true". The row is skipped if that probe
    // fails, even when the test runs as root.
    bool needsNamespaces = false; // namespaces of its own (unshare -r -m), which a container may refuse
};

// Each entry becomes one test, in this order. Rows that kill a render first call writing $pid, so
// the signal arrives while the output is open in the folder. 128 + 15 and 128 + 9 are the statuses
// the shell's wait reports for a child killed by SIGTERM and by SIGKILL.
const Row rows[] = {
    {"a directory", "mkdir out", "$RENDER --seconds 3000 --channels 4 --out out", 2,
     "cannot write 'out': Is a directory", "ls -A", "out\n"},
    {"a FIFO, written straight through", "mkfifo out; (wc -c < out > count &) >/dev/null 2>&1",
     "$RENDER --seconds 0.01 --channels 1 --out out >/dev/null; sleep 0.2", 0, "", "test -p out && cat count",
     "1978\n"},
    {"the timeline file", "echo '0 stop' > t.txt", "$RENDER --timeline t.txt --out t.txt", 2,
     "'t.txt' is the timeline file", "head -c 6 t.txt", "0 stop"},
    {"the plug-in's binary, through a link",
     "ln \"$BINARY\" plugin.so 2>/dev/null || cp \"$BINARY\" plugin.so; ln -s plugin.so link.so",
     "$AAXHOST render plugin.so --out link.so", 2, "'link.so' is the plug-in's binary",
     "cmp -s plugin.so \"$BINARY\" && ls -A", "link.so\nplugin.so\n"},
    {"a missing folder, found before the bundle is loaded", "",
     "$AAXHOST render /nonexistent.aaxplugin --out missing/out.wav", 2,
     "cannot write 'missing/out.wav': No such file or directory", "ls -A", ""},
    {"a missing folder, found before the snapshot paints", "", "ulimit -n 8; $SNAPSHOT --out missing/s.png",
     2, "No such file or directory", "ls -A", "", false, true},
    {"a folder of the kernel's, found before the snapshot paints", "",
     "ulimit -n 8; $SNAPSHOT --out /dev/pts/s.png", 2, "cannot write '/dev/pts/s.png'", "ls -A", "", false,
     true},
    {"a folder of the kernel's, found before the render", "", "$RENDER --seconds 3000 --out /proc/x.wav", 2,
     "cannot write '/proc/x.wav'", "ls -A", ""},
    {"the current folder deleted", "mkdir gone", "cd gone && rmdir ../gone && $RENDER --seconds 0.01", 2,
     "cannot write 'clock.wav': No such file or directory", "ls -A", ""},
    // A descriptor the tool was started with is written through, as it is open.
    {"a file that has no name left, written through the descriptor that names it", "",
     "echo keep > x; exec 3<>x; rm x; echo other > 'x (deleted)'; $RENDER --seconds 0.01 --out "
     "/proc/self/fd/3 >/dev/null && head -c 4 /proc/self/fd/3 > got",
     0, "", "cat got; echo; ls -A; cat 'x (deleted)'", "RIFF\ngot\nx (deleted)\nother\n"},
    {"standard error appended to, as it is open", "printf 'earlier log\\n' > err.log",
     "$RENDER --seconds 0.01 --out /dev/stderr >/dev/null 2>>err.log", 0, "",
     "head -c 16 err.log; echo; wc -c < err.log", "earlier log\nRIFF\n3910\n"},
    {"a descriptor appended to, through a link to it", "echo log > f; ln -s /dev/fd/3 l",
     "exec 3>>f; $AAXHOST render \"$BUNDLE\" --seconds 0.01 --out l >/dev/null", 0, "",
     "head -c 8 f; echo; wc -c < f", "log\nRIFF\n3902\n"},
    {"another name of standard output's file is standard output", "echo log > l",
     "$RENDER --seconds 0.01 --out l >> l", 0, "\"out\":\"l\"", "head -c 8 l; echo; wc -c < l",
     "log\nRIFF\n3902\n"},
    {"a descriptor onto standard output's file: the summary on standard error", "",
     "$RENDER --seconds 0.01 --out /dev/fd/3 > o.wav 3>&1", 0, "\"out\":\"/dev/fd/3\"", "wc -c < o.wav",
     "3898\n"},
    {"a FIFO the caller may not write, refused before any work", "chmod 777 .; mkfifo f; chmod 644 f",
     "setpriv --reuid=65534 --regid=65534 --clear-groups $RENDER --seconds 3000 --out f", 2,
     "cannot write 'f': Permission denied", "ls -A", "f\n", true},
    {"a descriptor open only for reading", "echo keep > f", "$RENDER --seconds 3000 --out /dev/fd/3 3<f", 2,
     "'/dev/fd/3' is not open for writing", "cat f", "keep\n"},
    {"a descriptor that is the timeline file", "echo '0 stop' > t.txt",
     "$RENDER --timeline t.txt --out /proc/self/fd/3 3>>t.txt", 2, "'/proc/self/fd/3' is the timeline file",
     "cat t.txt", "0 stop\n"},
    {"a descriptor that is not open", "", "$RENDER --seconds 3000 --out /dev/fd/7", 2,
     "cannot write '/dev/fd/7'", "ls -A", ""},
    {"a file that has no name left, through a link to its descriptor", "",
     "echo keep > x; exec 3<>x; rm x; echo other > 'x (deleted)'; ln -s /proc/$$/fd/3 l; $SNAPSHOT --out l",
     2, "has no name left", "ls -A; cat 'x (deleted)'", "l\nx (deleted)\nother\n"},
    {"without /proc, a link and a device", "echo old > f.wav; ln -s f.wav l.wav; mknod dev c 1 3",
     "unshare -m sh -c 'mount -t tmpfs none /proc && $RENDER --seconds 0.01 --out l.wav >/dev/null && "
     "$RENDER --seconds 0.01 --out dev >/dev/null'",
     0, "", "readlink l.wav; head -c 4 f.wav; echo; ls -A", "f.wav\nRIFF\ndev\nf.wav\nl.wav\n", true, true,
     true},
    {"without /proc, not root, a file replaced",
     "chmod 711 ..; chmod 777 .; echo old > f.wav; chmod 666 f.wav",
     "unshare -m sh -c 'mount -t tmpfs none /proc && exec setpriv --reuid=65534 --regid=65534 --clear-groups "
     "$RENDER --seconds 0.01 --out f.wav >/dev/null'",
     0, "", "head -c 4 f.wav; ls -A", "RIFFf.wav\n", true, true, true},
    {"another user's file in a sticky folder, refused before any work",
     "chmod 711 ..; chmod 1777 .; echo old > f.wav; chmod 666 f.wav",
     "setpriv --reuid=65534 --regid=65534 --clear-groups $RENDER --seconds 0.01 --out f.wav", 2,
     "cannot replace 'f.wav': Operation not permitted", "cat f.wav", "old\n", true},
    {"too few descriptors is a failure while running", "",
     "exec 3</dev/null 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 5; $RENDER --out o.wav", 1,
     "Too many open files", "ls -A", "", false, true},
    {"memory run out inside the plug-in, the answers before kept",
     "{ echo live; printf 'param parse 0 '; head -c 30000000 /dev/zero | tr '\\0' a; echo; } > big.txt",
     "ulimit -v 120000; $AAXHOST script \"$BUNDLE\" big.txt > answers", 1, "aaxhost script: out of memory",
     "ls -A; cat answers", "answers\nbig.txt\n{\"line\":1,\"command\":\"live\",\"live\":0,\"ok\":true}\n",
     false, true},
    {"a timeline's name shown once escaped", "printf '0 bogus\\n' > 'a\\b.txt'",
     "$RENDER --timeline 'a\\b.txt'", 2, "a\\\\b.txt:1: unknown event 'bogus'", "ls -A", "a\\b.txt\n"},
    {"a temporary is its owner's only until it is complete", "echo old > o.wav; chmod 644 o.wav",
     "$RENDER --rate 1000 --block 1 --channels 1 --seconds 86400 --out o.wav & pid=$!; "
     "writing $pid; stat -c %a .o.wav.* > mode; kill -TERM $pid; wait $pid",
     128 + 15, "", "cat mode o.wav", "600\nold\n", false, true},
    {"the snapshot reads its own fonts only, whatever the user's font folders and variables hold",
     "mkdir -p home/.fonts/d; mkfifo home/.fonts/a.ttf; ln -s .. home/.fonts/d/l1; ln -s .. home/.fonts/d/l2",
     "HOME=\"$PWD/home\" JUCE_FONT_PATH=/dev timeout 60 $SNAPSHOT --out s.png >/dev/null", 0, "", "ls",
     "home\ns.png\n"},
    {"the framework's settings child writes nothing where the environment points",
     "mkdir -p run/dconf; echo secret > v; ln -s \"$PWD/v\" run/dconf/user",
     "XDG_RUNTIME_DIR=\"$PWD/run\" $SNAPSHOT --out /dev/null", 0, "", "cat v", "secret\n"},
    {"an endless timeline of events", "", "yes '0 stop' | $RENDER --timeline - --out o.wav", 2,
     "standard input:4194305: more than 4194304 events before the render's end", "ls -A", ""},
    {"the tool's own program", "cp \"$RENDER\" tr", "./tr --seconds 0.01 --out /proc/self/exe", 2,
     "cannot write '/proc/self/exe': Text file busy", "cmp tr \"$RENDER\" && ls -A", "tr\n"},
    {"a WAV file too long is a usage error", "", "$RENDER --seconds 86400 --channels 64", 2,
     "do not fit a WAV file; render fewer seconds\ntry 'tambrix-render --help'", "ls -A", ""},
    {"a render killed halfway", "echo old > out.wav",
     "$RENDER --rate 1000 --block 1 --channels 1 --seconds 86400 --out out.wav & pid=$!; writing $pid;"
     " kill -TERM $pid; wait $pid",
     128 + 15, "", "head -c 3 out.wav; ls -A", "oldout.wav\n"},
    {"a render killed by SIGKILL leaves its temporary, and what was there", "echo old > out.wav",
     "$RENDER --rate 1000 --block 1 --channels 1 --seconds 86400 --out out.wav & pid=$!; writing $pid;"
     " kill -KILL $pid; wait $pid",
     128 + 9, "", "head -c 3 out.wav; ls -A | sed 's/[.]out[.]wav[.]........$/TEMPORARY/'",
     "oldTEMPORARY\nout.wav\n"},
    {"a temporary, removed when a write fails", "echo old > out.wav",
     "ulimit -f 8; $RENDER --seconds 1 --out out.wav", 1, "File too large", "head -c 3 out.wav; ls -A",
     "oldout.wav\n", false, true},
    {"two renders to one file", "",
     "$RENDER --seconds 1 --out out.wav >/dev/null & $RENDER --seconds 1 --out out.wav >/dev/null; wait", 0,
     "", "stat -c %s out.wav; ls -A", "384058\nout.wav\n"},
    {"the snapshot, to no name", "", "$SNAPSHOT --out ''", 2, "needs a file name", "ls -A; echo here",
     "here\n"},
    {"the snapshot, to a directory", "mkdir out", "$SNAPSHOT --out out", 2, "Is a directory", "ls -A",
     "out\n"},
    {"render, standard output full", "", "$RENDER --seconds 0.01 --out out.wav > /dev/full", 1,
     "tambrix-render: cannot write standard output", "ls -A", "out.wav\n"},
    {"describe, standard output full", "", "$AAXHOST describe \"$BUNDLE\" > /dev/full", 1,
     "aaxhost describe: cannot write standard output: No space left on device", "ls -A", ""},
    {"script, standard output full", "", "echo live | $AAXHOST script \"$BUNDLE\" - > /dev/full", 1,
     "aaxhost script: cannot write standard output", "ls -A", ""},
    {"snapshot, standard output full", "", "$SNAPSHOT --out out.png > /dev/full", 1,
     "tambrix-editor-snapshot: cannot write standard output", "ls -A", "out.png\n"},
    {"a bundle that is not there", "", "$AAXHOST render /nonexistent.aaxplugin --out out.wav", 2,
     "no such plug-in binary", "ls -A", ""},
    // Standard output and input are an output and an input like any other.
    {"a script that would read its own answers", "printf 'live\\nlive\\n' > s.txt",
     "$AAXHOST script \"$BUNDLE\" s.txt >> s.txt", 2, "standard output is the script 's.txt'", "cat s.txt",
     "live\nlive\n"},
    {"a script from standard input, answered into it", "echo live > s.txt",
     "$AAXHOST script \"$BUNDLE\" - < s.txt 1<> s.txt", 2, "standard output is the script (standard input)",
     "cat s.txt", "live\n"},
    {"the timeline file as standard output", "echo '0 stop' > t.txt",
     "$RENDER --timeline t.txt --out - 1<>t.txt", 2, "standard output is the timeline file 't.txt'",
     "cat t.txt", "0 stop\n"},
    {"the plug-in's binary as standard output", "cp \"$BINARY\" plugin.so",
     "$AAXHOST describe plugin.so 1<>plugin.so", 2, "standard output is the plug-in's binary 'plugin.so'",
     "cmp plugin.so \"$BINARY\" && ls -A", "plugin.so\n"},
    {"/dev/stdout appended to, the summary on standard error", "echo log > log.txt",
     "$RENDER --seconds 0.01 --out /dev/stdout >> log.txt", 0, "\"samples\":480",
     "head -c 8 log.txt; wc -c < log.txt", "log\nRIFF3902\n"},
    {"/proc/self/fd/1 is standard output, which holds only the WAV data", "",
     "$RENDER --seconds 0.01 --out /proc/self/fd/1 | wc -c > n", 0, "\"samples\":480", "cat n", "3898\n"},
    {"standard output closed at start", "echo old > out.wav", "$RENDER --out out.wav >&-", 2,
     "tambrix-render: standard output is closed", "cat out.wav", "old\n"},
    {"a closed standard input is no script", "", "$AAXHOST script \"$BUNDLE\" - <&-", 2,
     "cannot read standard input: a read error cut it short: Bad file descriptor", "ls -A", ""},
    {"a closed standard input is no timeline by another name either", "",
     "$RENDER --timeline /dev/stdin --out o.wav <&-", 2,
     "cannot read '/dev/stdin': a read error cut it short", "ls -A", ""},
    {"/dev/stdout when standard output is a socket", "",
     "python3 -c 'import os, socket, sys; a, b = socket.socketpair(); os.dup2(a.fileno(), 1); "
     "os.set_inheritable(b.fileno(), True); os.execv(sys.argv[1], sys.argv[1:])' "
     "$RENDER --seconds 0.01 --out /dev/stdout",
     0, "\"out\":\"/dev/stdout\"", "ls -A", ""},
    {"a timeline from standard input", "",
     "echo '0 stop' | $RENDER --timeline - --seconds 0.01 --out o.wav > s", 0, "", "cat s",
     "{\"out\":\"o.wav\",\"samples\":480,\"channels\":2,\"rate\":48000,\"pulses\":0}\n"},
    // Every read has a bound, and the system's limits fail honestly.
    {"an endless timeline line, in bounded memory", "",
     "ulimit -v 400000; $RENDER --timeline /dev/zero --out o.wav", 2,
     "tambrix-render: /dev/zero:1: line longer than 33619968 bytes", "ls -A", "", false, true},
    {"an endless script line, in bounded memory", "",
     "ulimit -v 400000; $AAXHOST script \"$BUNDLE\" /dev/zero", 2,
     "aaxhost script: /dev/zero:1: line longer than 33619968 bytes", "ls -A", "", false, true},
    // A line at the bound, of words one letter long, costs a few times its size.
    {"a timeline line of many words, in bounded memory",
     "{ printf '0 '; yes a | head -c 33619966 | tr '\\n' ' '; echo; } > t.txt",
     "ulimit -v 400000; $RENDER --timeline t.txt --out o.wav", 2,
     "tambrix-render: t.txt:1: unknown event 'a' (expected play, stop or value)", "ls -A", "t.txt\n", false,
     true},
    {"a script line of many words, in bounded memory",
     "{ printf 'param parse 0 '; yes a | head -c 33619954 | tr '\\n' ' '; echo; } > s.txt",
     "ulimit -v 400000; $AAXHOST script \"$BUNDLE\" s.txt > a.json", 0, "", "cat a.json",
     "{\"line\":1,\"command\":\"param parse\",\"id\":\"0\",\"result\":-20002,\"ok\":true}\n", false, true},
    {"a block longer than the render takes no more room than the render", "",
     "ulimit -v 100000; $RENDER --seconds 1 --rate 1000 --channels 64 --block 1048576 --out o.wav >/dev/null",
     0, "", "ls -A", "o.wav\n", false, true},
    {"out of memory", "echo old > big.wav",
     "ulimit -v 100000; $RENDER --seconds 300 --channels 64 --block 1048576 --out big.wav", 1,
     "tambrix-render: out of memory", "cat big.wav; ls -A", "old\nbig.wav\n", false, true},
    // $OOM takes all the memory as it registers, then calls back the host's factory, which must allocate:
    // the run ends there, the plug-in is never answered, and the line is written with no memory left.
    {"out of memory in a host callback: describe", "", "ulimit -v 400000; $AAXHOST describe \"$OOM\" 2>e", 1,
     "", "cat e", "aaxhost describe: out of memory\n", false, true},
    {"out of memory in a host callback: render", "",
     "ulimit -v 400000; $AAXHOST render \"$OOM\" --out o.wav 2>e", 1, "", "cat e; ls -A",
     "aaxhost render: out of memory\ne\n", false, true},
    {"out of memory in the C allocator, where the block is used unchecked", "",
     "ulimit -v 400000; FAKE_MALLOC=1 $AAXHOST describe \"$OOM\" 2>e", 1, "", "cat e",
     "aaxhost describe: out of memory\n", false, true},
    {"a std::bad_alloc that no operator new threw, where nothing may pass", "",
     "FAKE_BAD_ALLOC=1 $AAXHOST describe \"$OOM\" 2>e", 1, "", "cat e", "aaxhost describe: out of memory\n"},
    {"out of memory in a host callback: script", "",
     "ulimit -v 400000; echo live | $AAXHOST script \"$OOM\" - 2>e", 1, "", "cat e",
     "aaxhost script: out of memory\n", false, true},
    {"too few descriptors for the fonts", "", "ulimit -n 8; $SNAPSHOT --out s.png", 1,
     "no font could be read", "ls -A", "", false, true},
    {"a FIFO nobody reads, and a bundle that is not there", "mkfifo f",
     "timeout 20 $AAXHOST render /nonexistent.aaxplugin --out f", 2, "no such plug-in binary", "ls -A",
     "f\n"},
    {"a FIFO nobody reads, and a channel count the bundle has no component for", "mkfifo f",
     "timeout 20 $AAXHOST render \"$BUNDLE\" --channels 9 --out f", 2, "no component for 9 channels", "ls -A",
     "f\n"},
    {"root that may not give the file its owner back, refused before any work",
     "echo old > o.wav; chown 1234:1234 o.wav; chmod 666 o.wav",
     "unshare -r $RENDER --seconds 3000 --out o.wav", 2, "cannot give 'o.wav' the owner it had",
     "cat o.wav; ls -A", "old\no.wav\n", true, false, true},
    {"a bind mount in the output's place fails as the file is put in place, and keeps what was there",
     "echo src > src.wav; echo old > mp.wav",
     "unshare -m sh -c 'mount --bind src.wav mp.wav && $RENDER --seconds 0.01 --out mp.wav >/dev/null'", 1,
     "cannot put 'mp.wav' in place: Device or resource busy", "cat mp.wav src.wav; ls -A",
     "old\nsrc\nmp.wav\nsrc.wav\n", true, false, true},
};

// The fixture has no members; it only fixes Row as the parameter type. All state of a run lives in
// the test body and in its folder.
class OutputSafety : public ::testing::TestWithParam<Row>
{
};

// Skips come first. Then the body makes a private folder, runs setup, runs the command, reads back
// its standard error, runs the three checks and removes the folder.
TEST_P(OutputSafety, Row)
{
    // A reference into the static rows array, so it stays valid for the whole test.
    const Row& row = GetParam();
    // The skips come before mkdtemp, so a skipped row creates no folder to remove.
    if (row.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    if (row.unsanitized && kSanitized)
        GTEST_SKIP() << "a limit the sanitizer's own needs would break";
    // A nonzero status means the system refused a user or mount namespace. 2>/dev/null keeps the
    // refusal text out of the test's output.
    if (row.needsNamespaces && tambrix::test::run("unshare -r -m true 2>/dev/null").exitCode != 0)
        GTEST_SKIP() << "needs namespaces of its own, which the system refuses";
    // A short local name for the quoting helper, which is used many times to build shell text
    // below.
    const auto quoted = [](const std::string& text)
    {
        return tambrix::test::quoted(text);
    };
    // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own writable buffer
    // is passed to it below.
    std::string dir = ::testing::TempDir() + "output_safety_XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    // The error file sits beside the folder rather than inside it. It therefore never appears in
    // an ls -A listing from after, and it survives commands that remove or leave the folder, as
    // the row that deletes its current folder does.
    const std::string errors = dir + ".err";
    // The shell prefix shared by setup, command and after. It exports the tool paths and defines
    // writing, which polls /proc/PID/fd up to 1000 times, 0.01 s apart (about ten seconds), for a
    // descriptor whose target path contains the folder's path. It then returns whether or not one
    // appeared. The cd is joined with &&, so the row's text runs only inside the folder.
    const std::string in =
        "export RENDER=" + quoted(TAMBRIX_RENDER_EXECUTABLE) + " AAXHOST=" + quoted(AAXHOST_EXECUTABLE) +
        " SNAPSHOT=" + quoted(TAMBRIX_SNAPSHOT_EXECUTABLE) + " BUNDLE=" + quoted(TAMBRIX_BUNDLE) +
        " BINARY=" + quoted(TAMBRIX_BUNDLE_BINARY) + " OOM=" + quoted(FAKE_OUT_OF_MEMORY) +
        // `writing PID` waits until the render PID has its output open in this folder.
        "; writing() { for i in $(seq 1000); do ls -l /proc/$1/fd | grep -qF \"$PWD/\" && break; sleep 0.01; "
        "done; }; cd " +
        quoted(dir) + " && ";
    // The prefix ends in "&& ", so an empty setup still needs a command after it, hence "true".
    ASSERT_EQ(tambrix::test::run(in + (*row.setup != '\0' ? row.setup : "true")).exitCode, 0);
    // Only standard error is redirected. The command's standard output goes back to run unless the
    // row redirects it itself, and it is not checked.
    const auto ran = tambrix::test::run(in + "{ " + row.command + "; } 2>" + quoted(errors));
    // The captured text is read back through a subprocess, so it reflects the file as the command
    // left it.
    const std::string stderrText = tambrix::test::run("cat " + quoted(errors)).out;
    // The captured standard error is printed with a failure to explain an unexpected status.
    EXPECT_EQ(ran.exitCode, row.exitCode) << stderrText;
    // An empty message is found at position 0, so rows that expect no message pass this check
    // whatever was written.
    EXPECT_NE(stderrText.find(row.message), std::string::npos) << stderrText;
    // after gets the same prefix, so names like $BINARY and $RENDER work for cmp and it starts
    // inside the folder.
    EXPECT_EQ(tambrix::test::run(in + row.after).out, row.shows);
    // The cleanup's status is not checked. An ASSERT failing earlier returns from the body before
    // this line is reached.
    tambrix::test::run("rm -rf " + quoted(dir) + " " + quoted(errors));
}

// The name of a row's test (and what GoogleTest prints of its parameter).
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// Gives each instantiated test its name, taken from the row's name by rowName.
std::string testName(const ::testing::TestParamInfo<Row>& info)
{
    return tambrix::test::rowName(info.param.name);
}

// The tests are listed as Tools/OutputSafety.Row/ followed by each row's name from testName, one
// for each entry of rows.
INSTANTIATE_TEST_SUITE_P(Tools, OutputSafety, ::testing::ValuesIn(rows), testName);

} // namespace
