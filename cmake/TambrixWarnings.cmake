# Warnings for the project's own code (never for JUCE's sources). Any of them ends
# the build, so that no tree test.sh builds (and CI with it) passes with one.
add_library(tambrix_warnings INTERFACE)
target_compile_options(tambrix_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough -Werror)

# tambrix_check_warnings(DIR [EXEMPT...]): every target of DIR and the folders below
# it that compiles sources of its own links tambrix_warnings, but for the EXEMPT ones.
function(tambrix_check_warnings dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR target IN_LIST ARGN)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources EXCLUDE REGEX "^\\$<TARGET_OBJECTS:")
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(sources AND NOT "tambrix_warnings" IN_LIST libraries)
      message(FATAL_ERROR "${target} (${dir}) compiles without the project's warnings: link tambrix_warnings")
    endif()
  endforeach()
  get_property(folders DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    tambrix_check_warnings("${folder}" ${ARGN})
  endforeach()
endfunction()
