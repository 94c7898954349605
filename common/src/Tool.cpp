#include "tambrix/io/Tool.h"

#include "Internal.h"
#include "tambrix/text/Words.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <streambuf>

namespace tambrix::io
{
namespace
{

std::string nameOfTool;

// "NAME: out of memory", made before memory runs out.
char outOfMemoryLine[256];
std::size_t outOfMemoryLength = 0;
std::terminate_handler previousTerminate = nullptr;

// Standard output as the tools write it: through a buffer of its own straight to
// the descriptor, so that the first failed write keeps its reason.
class StandardOutput : public std::streambuf
{
public:
    StandardOutput() { setp(data_, data_ + sizeof data_); }
    // The errno of the first write that failed, or 0.
    int failure() const noexcept { return failure_; }

protected:
    int_type overflow(int_type c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        if (failure_ == 0 && !writeAll(STDOUT_FILENO, pbase(), static_cast<std::size_t>(pptr() - pbase())))
            failure_ = errno;
        setp(data_, data_ + sizeof data_);
        return failure_ == 0 ? 0 : -1;
    }

private:
    char data_[1 << 16];
    int failure_ = 0;
};

StandardOutput standardOutput;
bool running = false; // standard output is the one above

// A std::bad_alloc that no operator new threw (the framework throws one where
// malloc fails) ends the run as running out anywhere else does.
[[noreturn]] void endOnUncaughtException()
{
    try
    {
        if (std::current_exception() != nullptr)
            throw;
    }
    catch (const std::bad_alloc&)
    {
        endOutOfMemory();
    }
    catch (...)
    {
    }
    if (previousTerminate != nullptr)
        previousTerminate();
    std::abort();
}

} // namespace

void endOutOfMemory() noexcept
{
    static std::atomic<bool> ending{false};
    while (ending.exchange(true))
        ::pause();
    if (running)
        standardOutput.pubsync();
    removeTemporaryNow();
    if (outOfMemoryLength == 0) // before the tool could name itself
    {
        const std::size_t length = std::min<std::size_t>(std::strlen(program_invocation_short_name), 200);
        std::memcpy(outOfMemoryLine, program_invocation_short_name, length);
        std::memcpy(outOfMemoryLine + length, ": out of memory\n", 16);
        outOfMemoryLength = length + 16;
    }
    [[maybe_unused]] const ssize_t told = ::write(STDERR_FILENO, outOfMemoryLine, outOfMemoryLength);
    ::_exit(exitFailure);
}

const std::string& toolName()
{
    return nameOfTool;
}

void setToolName(std::string name)
{
    const std::string line = name.substr(0, sizeof outOfMemoryLine - 32) + ": out of memory\n";
    std::memcpy(outOfMemoryLine, line.data(), line.size());
    outOfMemoryLength = line.size();
    nameOfTool = std::move(name);
}

bool isHelp(const std::string& arg)
{
    return arg == "-h" || arg == "--help";
}

int usageError(std::ostream& err, const std::string& name, const std::string& reason)
{
    err << name << ": " << reason << "\ntry '" << name << " --help'\n";
    return exitUsage;
}

int runTool(const std::string& tool, int argc, char** argv, int (*run)(int argc, char** argv))
{
    setToolName(tool);
    bool outputClosed = false;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    {
        if (::fcntl(fd, F_GETFD) >= 0)
            continue;
        outputClosed = outputClosed || fd == STDOUT_FILENO;
        // Held on the root folder, for no reading or writing: every read and write
        // fails (EBADF, as on a closed stream), and no file the tool opens takes the
        // stream's place.
        if (::open("/", O_PATH) != fd)
            return exitUsage;
    }
    if (outputClosed || (::fcntl(STDOUT_FILENO, F_GETFL) & O_ACCMODE) == O_RDONLY)
    {
        std::cerr << tool << ": standard output is " << (outputClosed ? "closed" : "not open for writing")
                  << "\n";
        return exitUsage;
    }
    // A closed pipe and a file-size limit fail the write (EPIPE, EFBIG), which is
    // reported, instead of ending the tool without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // The framework asks gsettings for the desktop's theme as it starts: from memory,
    // so that the child writes no settings file where the environment points it.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    previousTerminate = std::set_terminate(endOnUncaughtException);
    std::set_new_handler(endOutOfMemory);
    std::streambuf* const before = std::cout.rdbuf(&standardOutput);
    running = true;
    int status = exitFailure;
    try
    {
        status = run(argc, argv);
    }
    catch (const std::bad_alloc&)
    {
        endOutOfMemory();
    }
    catch (const std::exception& e)
    {
        // Made whole first: running out of memory as it is made says only that.
        const std::string line = toolName() + ": " + text::printable(e.what(), 256) + "\n";
        std::cerr << line;
    }
    std::cout.flush();
    std::cout.rdbuf(before);
    running = false;
    int reason = standardOutput.failure();
    errno = 0;
    if (reason == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        reason = errno != 0 ? errno : EIO;
    if (::close(STDOUT_FILENO) != 0 && reason == 0)
        reason = errno;
    if (reason != 0)
        std::cerr << toolName() << ": cannot write standard output: " << std::strerror(reason) << "\n";
    // What a tool says on standard error (a render's summary, when the data went to
    // standard output) is part of its result too, though nothing can tell why it was lost.
    const bool told = std::fflush(stderr) == 0 && !std::ferror(stderr) && static_cast<bool>(std::cerr);
    return status == exitSuccess && (reason != 0 || !told) ? exitFailure : status;
}

} // namespace tambrix::io
