#pragma once

// What the io library's own sources share.

#include <cstddef>

namespace tambrix::io
{

// Writes all `size` bytes to `fd`; false, with errno set (EIO for a write of
// nothing), when a write fails.
bool writeAll(int fd, const char* data, std::size_t size);

// Running out of memory ends the run at once, wherever it happens: nothing unwinds
// through code that was not written to survive it (the plug-in, the framework).
// What the tools wrote to standard output stays written, no temporary file is left,
// and the last line is "NAME: out of memory". A second thread that runs out
// meanwhile waits for the first to end the process.
[[noreturn]] void endOutOfMemory() noexcept;

// Removes the temporary file an OutputFile is writing, if any, as the
// process ends without unwinding (safe in a signal or terminate handler).
void removeTemporaryNow() noexcept;

} // namespace tambrix::io
