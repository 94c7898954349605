#pragma once

// How the tools write what they make (a WAV file, a PNG image): opened before any
// work, so that what the system refuses is refused first, and never one of the
// run's inputs.

#include "tambrix/io/Input.h"
#include "tambrix/io/Tool.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tambrix::io
{

// Why standard output cannot be written by a run that reads `inputs`: it is one
// of them (the refusal names which), or empty when it can.
std::string standardOutputRefusal(const std::vector<Input>& inputs);

// One output, opened before the work; what the system answers as it is opened is
// the refusal:
// - "-", a name of a descriptor the tool was started with (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a link to one of them), and any
//   other name of the file open as standard output are written through that
//   descriptor, as it is open (appended to after >>);
// - a regular file, new or replaced, is written to a temporary file beside it
//   (".NAME.XXXXXXXX", removed on a failure or a signal that ends the run) that
//   replaces it once everything is written and synced; an existing one is opened
//   for writing first, so that one the caller may not write is refused;
// - a character device is opened and written straight through, and a FIFO too,
//   but opened only as the first bytes go out (its opening waits for a reader);
// - a symbolic link is never replaced: these rules apply to the file it names, as
//   long as it has a name;
// - a block device, a link to nothing, and one of the run's inputs are refused.
// A process writes one output at a time: a signal finds one temporary only.
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile(); // discards what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` for a run that reads `inputs`; false, with error() and
    // failureStatus(), when it cannot be written.
    bool open(const std::string& path, const std::vector<Input>& inputs = {});
    // Appends `size` bytes.
    bool write(const void* data, std::size_t size);
    // Writes out what is buffered and puts the file in place.
    bool commit();
    // Removes the temporary file, if any; what was at the path stays as it was.
    void discard();

    // Whether the output is standard output (by any name): a tool's summary then
    // goes to standard error.
    bool isStandardOutput() const noexcept { return standardOutput_; }
    // What went wrong, as one line naming the path.
    const std::string& error() const noexcept { return error_; }
    // How a failure of open() ends the run: exitUsage for a refusal, exitFailure when
    // the system ran out of something (descriptors, memory, space).
    int failureStatus() const noexcept { return status_; }

private:
    bool createTemporary(const std::string& file, mode_t mode);
    bool refuse(const std::string& text);
    bool cannotWrite(); // "cannot write PATH: REASON" of errno
    bool send(const char* data, std::size_t size);
    bool flush(); // sends what is buffered

    std::string path_; // as given, for messages
    int fd_ = -1;
    bool descriptor_ = false;     // written through a descriptor the tool was started with
    bool standardOutput_ = false; // that descriptor is standard output's file
    bool fifo_ = false;           // opened as the first bytes go out
    bool replacing_ = false;      // the temporary replaces `existing_`
    struct stat existing_
    {
    };
    int folder_ = -1;       // the temporary's folder, which the names below are relative to
    std::string name_;      // the file's name in it
    std::string temporary_; // the temporary's name
    std::vector<char> buffer_;
    std::string error_;
    int status_ = exitFailure;
};

} // namespace tambrix::io
