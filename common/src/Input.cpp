/*
 * Reads the tools' inputs: InputFile::open picks a descriptor, Buffer::underflow fills a 64 KiB
 * buffer from it with read(), and readLine pulls bytes through that buffer up to the line bound. A
 * failed read is kept in Buffer::failure, so readLine and readError can tell an error from the end
 * of the input.
 */
#include "tambrix/io/Input.h"

#include "tambrix/text/Words.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tambrix::io
{

std::optional<FileId> fileIdOf(int fd)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return FileId::of(status);
}

std::string Input::named() const
{
    return what + (path == "-" ? " (standard input)" : " '" + text::printablePath(path) + "'");
}

std::optional<FileId> Input::id() const
{
    struct stat status = {};
    // Standard input is checked through its open descriptor, since "-" names no file.
    if (path == "-" ? ::fstat(STDIN_FILENO, &status) != 0 : ::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // Reading and writing share a terminal, /dev/null or a socket without harm.
    if (S_ISCHR(status.st_mode) || S_ISSOCK(status.st_mode))
        return std::nullopt;
    return FileId::of(status);
}

LineRead readLine(std::istream& in, std::string& line, std::int64_t& number)
{
    line.clear();
    ++number;
    std::streambuf* buffer = in.rdbuf(); // the tools' streams always have one
    using Traits = std::streambuf::traits_type;
    // Reads through the stream buffer directly, so the stream's state bits never change. The
    // newline is consumed but never stored.
    for (Traits::int_type c = buffer->sbumpc(); c != '\n'; c = buffer->sbumpc())
    {
        if (Traits::eq_int_type(c, Traits::eof()))
        {
            // Nothing collected, or a read error, ends the read and drops any partial line. A last
            // line without a newline, like "abc", is still returned.
            if (line.empty() || InputFile::readFailed(buffer))
                return LineRead::endOrError;
            break;
        }
        // A line of exactly maxLineBytes followed by a newline passes, and one byte more gives
        // tooLong.
        if (line.size() == maxLineBytes)
            return LineRead::tooLong;
        // A long line gets its whole room at once, instead of being copied as it doubles.
        if (line.size() == line.capacity() && line.size() >= (std::size_t{1} << 20))
            line.reserve(maxLineBytes);
        line += Traits::to_char_type(c);
    }
    // Assumes `number` started at 0 for this stream, so only its first line loses the mark.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    return LineRead::line;
}

InputFile::InputFile() : stream_(&buffer_) {}

InputFile::~InputFile()
{
    if (owned_)
        ::close(buffer_.fd);
}

bool InputFile::open(const std::string& path)
{
    name_ = path == "-" ? "standard input" : text::printablePath(path);
    buffer_.fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    // Standard input is borrowed, so the destructor closes only a descriptor that open() opened.
    owned_ = path != "-" && buffer_.fd >= 0;
    if (buffer_.fd < 0)
        error_ = "cannot read " + quotedName() + ": " + std::strerror(errno);
    return buffer_.fd >= 0;
}

std::string InputFile::quotedName() const
{
    return name_ == "standard input" ? name_ : "'" + name_ + "'";
}

bool InputFile::readFailed(const std::streambuf* buffer)
{
    const auto* file = dynamic_cast<const Buffer*>(buffer);
    return file != nullptr && file->failure != 0;
}

std::string InputFile::readError() const
{
    if (buffer_.failure == 0)
        return {};
    return "cannot read " + quotedName() + ": a read error cut it short: " + std::strerror(buffer_.failure);
}

InputFile::Buffer::int_type InputFile::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // Once a read has failed, every call reports the end, so the recorded errno is never
    // overwritten.
    if (failure != 0 || fd < 0)
        return traits_type::eof();
    ssize_t got = 0;
    do
        got = ::read(fd, data_, sizeof data_);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
    {
        // A read() of 0 is the end and leaves failure at 0, while a negative return keeps its
        // errno.
        failure = got < 0 ? errno : 0;
        return traits_type::eof();
    }
    setg(data_, data_, data_ + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace tambrix::io
