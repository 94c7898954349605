// Preloaded into a tool, fails one allocation of its operator new: the Nth made
// while a new-handler is installed (TAMBRIX_FAIL_ALLOCATION=N), as memory running
// out would, by calling the handler as the real operator new does. With
// TAMBRIX_ALLOCATIONS_FILE set, a run that ends normally writes there how many
// allocations it counted.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<long> counted{0};

long failing()
{
    static const long n = []
    {
        const char* text = std::getenv("TAMBRIX_FAIL_ALLOCATION");
        return text != nullptr ? std::atol(text) : 0L;
    }();
    return n;
}

void* allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    for (;;)
    {
        const bool fail = std::get_new_handler() != nullptr && ++counted == failing();
        void* block = nullptr;
        if (!fail && alignment == 0)
            block = std::malloc(size);
        else if (!fail && ::posix_memalign(&block, alignment, size) != 0)
            block = nullptr;
        if (block != nullptr)
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try
    {
        return allocate(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

__attribute__((destructor)) void tell()
{
    if (const char* path = std::getenv("TAMBRIX_ALLOCATIONS_FILE"))
        if (std::FILE* file = std::fopen(path, "w"))
        {
            std::fprintf(file, "%ld\n", counted.load());
            std::fclose(file);
        }
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size, 0);
}
void* operator new[](std::size_t size)
{
    return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}
