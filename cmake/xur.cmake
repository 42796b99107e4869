# Build helpers shared by every subsystem.
#
# xur_library(<name> [DEPS <targets>...] [PUBLIC_LIBS <libs>...])
#   builds every *.cpp of the calling folder (not its sub-folders) into the
#   static library xur_<name>. Include paths are relative to src/.
# xur_tests(<name> [DEPS <targets>...] [NEEDS_PROGRAM] [SLOW <tests>...])
#   builds every *.cpp of the calling folder into one GoogleTest program
#   test_<name> and registers its tests with CTest. NEEDS_PROGRAM builds the
#   program xur first, for tests that run it as a child process. Test
#   programs are compiled with -Og (XUR_TEST_OPTIMISATION) outside Debug
#   builds: they build markedly faster and stay debuggable, while the
#   libraries they test keep the project's optimisation.
#   SLOW names the tests of the program that take over 30 s in a Release
#   build on two cores: they get the CTest label "slow", so that
#   `ctest -LE slow` leaves them out of a developer's quick run.
#   A test program's files are compiled together, six to a unit: GoogleTest
#   and the project's headers are then parsed once per unit instead of once
#   per file, which took the tests' compile time to about a third. So a file's
#   own helpers must not clash with another file's of the same folder: put
#   shared helpers in a header (tests/support or the folder's fixture), and
#   give file-local ones distinct names.
#   The libraries and the test programs also share precompiled headers
#   (xur_library_pch and xur_test_pch below); CMAKE_DISABLE_PRECOMPILE_HEADERS=ON
#   turns them off, for instance to check that each file includes what it
#   uses.

set(XUR_WARNINGS -Wall -Wextra)
# A test's time limit is its usual one times XUR_TEST_TIME_FACTOR, and it
# runs with XUR_TEST_ENVIRONMENT (one VAR=value) set: the sanitizer build
# (XUR_SANITIZE) changes both.
set(XUR_TEST_TIME_FACTOR 1)
set(XUR_TEST_ENVIRONMENT "")
set(XUR_TEST_OPTIMISATION $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<NOT:$<CONFIG:Debug>>>:-Og>)

# ccache caches no compile that reads a precompiled header unless it is told
# that the header's macros and the time macros are safe (the code uses no
# __DATE__ or __TIME__): a ccache launcher gets that setting, added to any
# the environment gives at configure time.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  set(xur_sloppiness pch_defines,time_macros)
  if(DEFINED ENV{CCACHE_SLOPPINESS})
    set(xur_sloppiness "$ENV{CCACHE_SLOPPINESS},${xur_sloppiness}")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${xur_sloppiness}
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The run object's header pulls in most of the project's headers and took
# about a second of every file's compile time that reads it; GoogleTest's
# header about as much again in every test unit. Each is precompiled once
# and reused: a precompiled header costs several seconds to make, more than
# it saves in one small target.
#
# xur_library_pch(<target> <sources>): a library any of whose sources read
# the run object's header reuses the one of xur_run (the run object's own
# library, whose flags every library shares); one defined before xur_run
# waits for it.
function(xur_library_pch target srcs)
  if(target STREQUAL "xur_run")
    target_precompile_headers(xur_run PRIVATE <algorithm> <cmath> <string> <vector>
                              ${PROJECT_SOURCE_DIR}/src/run/model_run.h)
    get_property(waiting GLOBAL PROPERTY XUR_LIBRARY_PCH_WAITING)
    foreach(t ${waiting})
      target_precompile_headers(${t} REUSE_FROM xur_run)
    endforeach()
    return()
  endif()
  foreach(src ${srcs})
    file(STRINGS ${src} run_include REGEX "^#include \"run/model_run.h\"")
    if(run_include)
      if(TARGET xur_run)
        target_precompile_headers(${target} REUSE_FROM xur_run)
      else()
        set_property(GLOBAL APPEND PROPERTY XUR_LIBRARY_PCH_WAITING ${target})
      endif()
      return()
    endif()
  endforeach()
endfunction()

# The compile settings of every test program, and of xur_test_pch.
function(xur_test_settings target)
  # In a unit the files count as headers to GCC, which then
  # warns of each fixture kept in a file's anonymous namespace.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_compile_options(${target} PRIVATE ${XUR_WARNINGS} ${XUR_TEST_OPTIMISATION})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    XUR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    XUR_BINARY_DIR="${PROJECT_BINARY_DIR}"
    XUR_PROGRAM="${PROJECT_BINARY_DIR}/apps/xur")
endfunction()

# xur_test_pch(<target>): the test program reuses the precompiled header of
# xur_test_pch, a program with no tests of its own that is compiled as the
# test programs are (a program: code for a library would not fit theirs).
function(xur_test_pch target)
  if(NOT TARGET xur_test_pch)
    set(src ${PROJECT_BINARY_DIR}/xur_test_pch.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "// Hosts the test programs' precompiled header.\n")
    endif()
    add_executable(xur_test_pch ${src})
    xur_test_settings(xur_test_pch)
    target_precompile_headers(xur_test_pch PRIVATE <gtest/gtest.h> <algorithm> <cmath> <functional> <memory>
                              <sstream> <string> <vector> ${PROJECT_SOURCE_DIR}/src/run/model_run.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM xur_test_pch)
endfunction()

function(xur_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(xur_${name} STATIC ${srcs})
    target_include_directories(xur_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(xur_${name} PRIVATE ${XUR_WARNINGS})
    target_link_libraries(xur_${name} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    xur_library_pch(xur_${name} "${srcs}")
  else()
    add_library(xur_${name} INTERFACE)
    target_include_directories(xur_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(xur_${name} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

function(xur_tests name)
  cmake_parse_arguments(ARG "NEEDS_PROGRAM" "" "DEPS;SLOW" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  xur_test_settings(test_${name})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} xur_testsupport)
  xur_test_pch(test_${name})
  if(ARG_NEEDS_PROGRAM)
    add_dependencies(test_${name} xur make_cartesian_grid)
  endif()
  math(EXPR timeout "300 * ${XUR_TEST_TIME_FACTOR}")
  set(environment "")
  if(XUR_TEST_ENVIRONMENT)
    set(environment ENVIRONMENT "${XUR_TEST_ENVIRONMENT}")
  endif()
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${timeout} ${environment})
  if(ARG_SLOW)
    # The tests are known only once the program has listed them, so the
    # label is set by a file that ctest reads after that list; a name the
    # list no longer holds is passed over.
    set(slow_file ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_slow.cmake)
    file(WRITE ${slow_file}
      "foreach(t ${ARG_SLOW})\n"
      "  list(FIND test_${name}_TESTS \${t} found)\n"
      "  if(NOT found EQUAL -1)\n"
      "    set_tests_properties(\${t} PROPERTIES LABELS slow)\n"
      "  endif()\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${slow_file})
  endif()
endfunction()
