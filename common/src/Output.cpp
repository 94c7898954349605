#include "tambrix/io/Output.h"

#include "Internal.h"
#include "tambrix/io/Tool.h"
#include "tambrix/text/Words.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

namespace tambrix::io
{
namespace
{

constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

// The temporary file that a signal or running out of memory must not leave
// behind: a process writes one output at a time, and the handlers read only these.
int signalFolder = -1;
char signalTemporary[NAME_MAX + 1];
volatile std::sig_atomic_t signalTemporaryLive = 0;

// Every signal whose default ends the process and that can be caught, but the two
// the tools ignore (SIGPIPE and SIGXFSZ: a closed pipe and a file-size limit are
// write errors).
sigset_t endingSignals()
{
    sigset_t set;
    sigfillset(&set);
    for (const int other :
         {SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG, SIGWINCH, SIGKILL, SIGPIPE, SIGXFSZ})
        sigdelset(&set, other);
    return set;
}

// Removes the temporary, then lets the signal end the process as it would have
// without us: raised again with its default action, it is delivered as the handler
// returns (a fault too, before the faulting instruction runs again).
extern "C" void removeTemporaryAndEnd(int signal)
{
    removeTemporaryNow();
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

// From the first temporary on, the ending signals that end the process as things
// stand remove it first: what is ignored (nohup and the like) stays ignored, and a
// handler of someone else's stays theirs.
void watchSignals()
{
    static bool watching = false;
    if (std::exchange(watching, true))
        return;
    const sigset_t set = endingSignals();
    for (int signal = 1; signal < NSIG; ++signal)
        if (struct sigaction now = {}; sigismember(&set, signal) == 1 &&
                                       sigaction(signal, nullptr, &now) == 0 &&
                                       (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_DFL)
            std::signal(signal, removeTemporaryAndEnd);
}

// Holds the ending signals back while it lives: a temporary's name and the
// handlers' note of it come and go together.
class HeldSignals
{
public:
    HeldSignals()
    {
        const sigset_t held = endingSignals();
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

// Notes the temporary for the handlers (`name` empty: none).
void noteTemporary(int folder, const std::string& name)
{
    signalFolder = folder;
    std::memcpy(signalTemporary, name.c_str(), name.size() + 1);
    signalTemporaryLive = name.empty() ? 0 : 1;
}

std::string quoted(const std::string& path)
{
    return path == "-" ? "standard output" : "'" + text::printablePath(path) + "'";
}

// The descriptor that `path` names as a shell takes /dev/stdout, /dev/fd/N or
// /proc/self/fd/N, links to them included: an entry of the folder the system shows
// this process's descriptors in. -1 for any other path.
int descriptorNamed(std::string path)
{
    const auto same = [](const std::string& folder, const char* descriptors)
    {
        struct stat a = {}, b = {};
        return ::stat(folder.c_str(), &a) == 0 && ::stat(descriptors, &b) == 0 &&
               FileId::of(a) == FileId::of(b);
    };
    for (int link = 0; link < 40; ++link)
    {
        const std::size_t slash = path.rfind('/');
        const std::string name = path.substr(slash + 1);
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
        const std::size_t digits = name.find_first_not_of("0123456789");
        if (digits == std::string::npos && !name.empty() && name.size() < 10 &&
            (name[0] != '0' || name == "0") &&
            (same(folder, "/proc/self/fd") || same(folder, "/proc/thread-self/fd")))
            return std::stoi(name);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || length == sizeof target)
            return -1;
        path = target[0] == '/' ? std::string(target, static_cast<std::size_t>(length))
                                : folder + "/" + std::string(target, static_cast<std::size_t>(length));
    }
    return -1;
}

// Why `file`, named so, cannot be written by a run that reads `inputs`, or empty.
std::string inputRefusal(const std::optional<FileId>& file, const std::vector<Input>& inputs,
                         const std::string& named)
{
    for (const Input& input : inputs)
        if (const std::optional<FileId> id = input.id(); id && id == file)
            return named + " is " + input.named() + ": writing it would destroy it";
    return {};
}

} // namespace

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void removeTemporaryNow() noexcept
{
    if (signalTemporaryLive != 0)
        ::unlinkat(signalFolder, signalTemporary, 0);
    signalTemporaryLive = 0;
}

std::string standardOutputRefusal(const std::vector<Input>& inputs)
{
    return inputRefusal(fileIdOf(STDOUT_FILENO), inputs, "standard output");
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::refuse(const std::string& text)
{
    error_ = text;
    discard();
    return false;
}

bool OutputFile::cannotWrite()
{
    const int reason = errno;
    if (reason == EMFILE || reason == ENFILE || reason == ENOMEM || reason == ENOSPC)
        status_ = exitFailure; // the system ran out: not the caller's doing
    return refuse("cannot write " + quoted(path_) + ": " + std::strerror(reason));
}

bool OutputFile::open(const std::string& path, const std::vector<Input>& inputs)
{
    discard();
    path_ = path;
    status_ = exitUsage;
    int fd = path == "-" ? STDOUT_FILENO : descriptorNamed(path);
    struct stat file = {};
    const bool exists = ::stat(path.c_str(), &file) == 0;
    if (fd < 0 && exists && fileIdOf(STDOUT_FILENO) == FileId::of(file))
        fd = STDOUT_FILENO; // standard output by another name
    // The tools open every descriptor of their own close-on-exec: one without it is
    // a stream the tool was started with, written through as it is open.
    if (const int flags = fd >= 0 ? ::fcntl(fd, F_GETFD) : -1; flags >= 0 && (flags & FD_CLOEXEC) == 0)
    {
        const std::string refusal = inputRefusal(fileIdOf(fd), inputs, quoted(path));
        if (!refusal.empty() || (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
            return refuse(refusal.empty() ? quoted(path) + " is not open for writing" : refusal);
        fd_ = fd;
        descriptor_ = true;
        standardOutput_ = fileIdOf(fd) == fileIdOf(STDOUT_FILENO);
        return true;
    }
    if (!exists && errno != ENOENT)
        return cannotWrite();
    struct stat named = {};
    if (!exists && ::lstat(path.c_str(), &named) == 0)
        return refuse(quoted(path) + " is a symbolic link to nothing");
    if (!exists)
        return createTemporary(path, 0666);
    if (const std::string refusal = inputRefusal(FileId::of(file), inputs, quoted(path)); !refusal.empty())
        return refuse(refusal);
    if (S_ISBLK(file.st_mode))
        return refuse(quoted(path) + " is a block device");
    // The system answers for the file as it is opened: a directory, a file the caller
    // may not write, a read-only file system, a running program, an immutable file.
    // A device is written as it is opened, a FIFO once it has a reader.
    fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENXIO && S_ISFIFO(file.st_mode))
        return fifo_ = true; // no reader yet: opened as the first bytes go out
    if (fd_ < 0)
        return cannotWrite();
    if (!S_ISREG(file.st_mode))
        return ::fcntl(fd_, F_SETFL, 0) == 0 || cannotWrite();
    ::close(std::exchange(fd_, -1));
    existing_ = file;
    replacing_ = true;
    if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode))
        return createTemporary(path, 0600);
    // Through a link (a /proc link too), the file is replaced where it is, as long
    // as it has a name there.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr && errno != ENOENT)
        return cannotWrite();
    const std::string target = resolved != nullptr ? resolved : "";
    std::free(resolved);
    struct stat there = {};
    if (target.empty() || ::stat(target.c_str(), &there) != 0 || !(FileId::of(there) == FileId::of(file)))
        return refuse(quoted(path) + " leads to a file that has no name left");
    return createTemporary(target, 0600);
}

// A temporary of a unique name beside `file`, created exclusively and removed on a
// failure or a signal that ends the run; a file it replaces is its owner's only until
// it is complete.
bool OutputFile::createTemporary(const std::string& file, mode_t mode)
{
    const std::size_t slash = file.rfind('/');
    name_ = file.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat place = {};
    if (folder_ < 0 || ::fstat(folder_, &place) != 0)
        return cannotWrite();
    // In a sticky folder only the file's owner, the folder's owner and root may
    // replace it, which nothing but the final rename would tell.
    const uid_t user = ::geteuid();
    if (replacing_ && (place.st_mode & S_ISVTX) != 0 && user != 0 && user != existing_.st_uid &&
        user != place.st_uid)
        return refuse("cannot replace " + quoted(path_) + ": " + std::strerror(EPERM));
    static std::mt19937_64 engine{std::random_device{}()};
    const HeldSignals held;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string name = "." + name_.substr(0, 64) + ".";
        for (int i = 0; i < 8; ++i)
            name += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[engine() % 62];
        fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0)
        {
            watchSignals();
            noteTemporary(folder_, name); // before anything allocates
            temporary_ = std::move(name);
            // For root, a file that replaces one has its owner from the start, so that
            // one the system will not give it is refused before any work.
            return !replacing_ || ::geteuid() != 0 ||
                   ::fchown(fd_, existing_.st_uid, existing_.st_gid) == 0 ||
                   refuse("cannot give " + quoted(path_) + " the owner it had: " + std::strerror(errno));
        }
        if (errno != EEXIST)
            break;
    }
    return cannotWrite();
}

bool OutputFile::send(const char* data, std::size_t size)
{
    if (fifo_ && fd_ < 0)
    {
        // Opened by name again: what took the FIFO's place meanwhile is not written.
        struct stat now = {};
        fd_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0 && (::fstat(fd_, &now) != 0 || !S_ISFIFO(now.st_mode)))
            return refuse(quoted(path_) + " is no longer a FIFO; it was left alone");
        if (fd_ < 0)
            return cannotWrite();
    }
    return writeAll(fd_, data, size) || cannotWrite();
}

bool OutputFile::flush()
{
    const bool sent = send(buffer_.data(), buffer_.size());
    buffer_.clear();
    return sent;
}

bool OutputFile::write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.size() + size > kBufferBytes && !flush())
        return false;
    if (size >= kBufferBytes)
        return send(bytes, size);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

bool OutputFile::commit()
{
    if (!flush())
        return false;
    if (descriptor_)
        return true; // left open, as it was given
    // Complete, a file that replaces one takes its permissions (but for set-user-ID
    // and set-group-ID).
    if (replacing_ && ::fchmod(fd_, existing_.st_mode & 01777) != 0)
        return refuse("cannot give " + quoted(path_) + " the permissions it had: " + std::strerror(errno));
    if ((!temporary_.empty() && ::fsync(fd_) != 0) || ::close(std::exchange(fd_, -1)) != 0)
        return cannotWrite();
    if (!temporary_.empty())
    {
        const HeldSignals held; // the handlers never remove a name that is no longer ours
        if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
            return refuse("cannot put " + quoted(path_) + " in place: " + std::strerror(errno));
        noteTemporary(-1, {});
        temporary_.clear();
    }
    discard();
    return true;
}

void OutputFile::discard()
{
    if (fd_ >= 0 && !descriptor_)
        ::close(fd_);
    fd_ = -1;
    descriptor_ = standardOutput_ = fifo_ = replacing_ = false;
    if (!temporary_.empty())
    {
        const HeldSignals held;
        ::unlinkat(folder_, temporary_.c_str(), 0);
        noteTemporary(-1, {});
        temporary_.clear();
    }
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
    buffer_.clear();
}

} // namespace tambrix::io
