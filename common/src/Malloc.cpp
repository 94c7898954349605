// Linked into the tools' programs (not the sanitizers', which replace the C
// allocator themselves): malloc, calloc and realloc end the run as operator new
// does when memory runs out, so that code that goes on with a null block (the
// framework's image, font and hash code) never sees one.
#include "Internal.h"

#include <cstddef>
#include <cstdlib>

extern "C"
{
    void* __libc_malloc(std::size_t size) noexcept;
    void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
    void* __libc_realloc(void* block, std::size_t size) noexcept;

    void* malloc(std::size_t size) noexcept
    {
        void* const block = __libc_malloc(size);
        if (block == nullptr)
            tambrix::io::endOutOfMemory();
        return block;
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        void* const block = __libc_calloc(count, size);
        if (block == nullptr && count != 0 && size != 0)
            tambrix::io::endOutOfMemory();
        return block;
    }

    // A size of 0 frees the block: no block comes back then.
    void* realloc(void* block, std::size_t size) noexcept
    {
        void* const moved = __libc_realloc(block, size);
        if (moved == nullptr && size != 0)
            tambrix::io::endOutOfMemory();
        return moved;
    }
}
