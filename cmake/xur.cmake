# Build helpers shared by every subsystem.
#
# xur_library(<name> [DEPS <targets>...] [PUBLIC_LIBS <libs>...])
#   builds every *.cpp of the calling folder (not its sub-folders) into the
#   static library xur_<name>. Include paths are relative to src/.
# xur_tests(<name> [DEPS <targets>...] [NEEDS_PROGRAM])
#   builds every *.cpp of the calling folder into one GoogleTest program
#   test_<name> and registers its tests with CTest. NEEDS_PROGRAM builds the
#   program xur first, for tests that run it as a child process. Test
#   programs are compiled with -Og (XUR_TEST_OPTIMISATION) outside Debug
#   builds: they build markedly faster and stay debuggable, while the
#   libraries they test keep the project's optimisation.
#   A test program's files are compiled together, six to a unit: GoogleTest
#   and the project's headers are then parsed once per unit instead of once
#   per file, which took the tests' compile time to about a third. So a file's
#   own helpers must not clash with another file's of the same folder: put
#   shared helpers in a header (tests/support or the folder's fixture), and
#   give file-local ones distinct names.

set(XUR_WARNINGS -Wall -Wextra)
# A test's time limit is its usual one times XUR_TEST_TIME_FACTOR, and it
# runs with XUR_TEST_ENVIRONMENT (one VAR=value) set: the sanitizer build
# (XUR_SANITIZE) changes both.
set(XUR_TEST_TIME_FACTOR 1)
set(XUR_TEST_ENVIRONMENT "")
set(XUR_TEST_OPTIMISATION $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<NOT:$<CONFIG:Debug>>>:-Og>)

function(xur_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(xur_${name} STATIC ${srcs})
    target_include_directories(xur_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(xur_${name} PRIVATE ${XUR_WARNINGS})
    target_link_libraries(xur_${name} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  else()
    add_library(xur_${name} INTERFACE)
    target_include_directories(xur_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(xur_${name} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

function(xur_tests name)
  cmake_parse_arguments(ARG "NEEDS_PROGRAM" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  # In a unit the files count as headers to GCC, which then
  # warns of each fixture kept in a file's anonymous namespace.
  target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_compile_options(test_${name} PRIVATE ${XUR_WARNINGS} ${XUR_TEST_OPTIMISATION})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} xur_testsupport GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_${name} PRIVATE
    XUR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    XUR_BINARY_DIR="${PROJECT_BINARY_DIR}"
    XUR_PROGRAM="${PROJECT_BINARY_DIR}/apps/xur")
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
endfunction()
