# tambrix_add_subdirs(): adds every direct subfolder of the current folder that
# holds a CMakeLists.txt, so that each part of the tests and benchmarks owns its own.
function(tambrix_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      if(TAMBRIX_LIBRARY_ONLY AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/.needs-juce")
        continue()
      endif()
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tambrix_discover_tests(TARGET [PROPERTIES ...] [other gtest_discover_tests options]):
# the target's tests, labelled with their folder's name, so that `ctest -L e2e` runs
# those of tests/e2e.
function(tambrix_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  gtest_discover_tests(${target} ${arg_UNPARSED_ARGUMENTS} PROPERTIES LABELS ${folder} ${arg_PROPERTIES})
endfunction()
