# Warnings for the project's own code (never for JUCE's sources).
add_library(tambrix_warnings INTERFACE)
target_compile_options(tambrix_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough)

# GCC warns (-Wtsan) that ThreadSanitizer does not follow the fences of the host's
# transport; in the ThreadSanitizer trees that one stays a warning, never an error.
if(TAMBRIX_SANITIZE MATCHES "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tambrix_warnings INTERFACE -Wno-error=tsan)
endif()
