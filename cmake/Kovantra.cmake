# Helpers shared by the folders' CMakeLists.

# kovantra_library(<target> [STATIC|SHARED] DEPS <libs...>)
# A library made of every .cpp in the calling folder (and its subfolders).
function(kovantra_library target)
  cmake_parse_arguments(ARG "STATIC;SHARED" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  endif()
  add_library(${target} ${kind} ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# kovantra_tests(<target> DEPS <libs...>)
# One test program of every *_test.cpp in the calling folder; each GoogleTest
# case becomes one CTest test.
function(kovantra_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector>)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# A libFuzzer target built with clang apart from the main (g++) build: the
# first test builds `fuzz/` beside the calling CMakeLists as its own project,
# the second runs `executable` for a bounded time from the seed corpus `fuzz/corpus`
# (new inputs go to the build folder's corpus; the seeds stay as written).
# Nothing is added where clang is missing.
function(kovantra_fuzz_test prefix executable run_test)
  find_program(KOVANTRA_CLANGXX NAMES clang++ clang++-14)
  if(NOT KOVANTRA_CLANGXX)
    return()
  endif()
  include(ExternalProject)
  ExternalProject_Add(${prefix}_fuzz
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/fuzz
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KOVANTRA_CLANGXX} -DCMAKE_BUILD_TYPE=None
               -DKOVANTRA_ROOT=${CMAKE_SOURCE_DIR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    EXCLUDE_FROM_ALL ON)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${prefix}_fuzz_build
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${prefix}_fuzz)
  # Each build runs ninja in the one build folder: two at once clash over its logs.
  set_tests_properties(${prefix}_fuzz_build PROPERTIES FIXTURES_SETUP ${prefix}_fuzz TIMEOUT 900
                       RESOURCE_LOCK kovantra_build_folder)
  add_test(NAME ${run_test}
           COMMAND ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${executable} -max_total_time=20 -max_len=4096
                   -rss_limit_mb=2048 -timeout=10 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/
                   ${corpus} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
  set_tests_properties(${run_test} PROPERTIES FIXTURES_REQUIRED ${prefix}_fuzz TIMEOUT 120)
endfunction()

# kovantra_fuzz_target(<executable> <source> SOURCES <code under test...> [LIBS <targets...>])
# The whole of a fuzz project (a `fuzz/` folder that kovantra_fuzz_test builds
# with clang; it includes this file): C++20, ccache, libFuzzer instrumentation
# with address and undefined-behaviour checks, the runtime as `fuzz_runtime`,
# the code under test as one library over it, and the fuzz executable.
# Undefined behaviour inside the runtime is reported in the log but does not
# stop the run: the target is there to hold the code under test to account.
# Memory errors anywhere still stop it.
function(kovantra_fuzz_target executable source)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  endif()
  set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(-g -O1 -fsanitize=fuzzer-no-link ${sanitize})
  find_package(Boost REQUIRED COMPONENTS context)
  find_package(ZLIB REQUIRED)
  file(GLOB runtime_sources CONFIGURE_DEPENDS ${KOVANTRA_ROOT}/platform/runtime/*.cpp)
  add_library(fuzz_runtime STATIC ${runtime_sources})
  target_compile_options(fuzz_runtime PRIVATE -fsanitize-recover=undefined)
  target_include_directories(fuzz_runtime PUBLIC ${KOVANTRA_ROOT})
  target_link_libraries(fuzz_runtime PUBLIC Boost::context ZLIB::ZLIB)
  add_library(fuzz_code STATIC ${ARG_SOURCES})
  target_link_libraries(fuzz_code PUBLIC fuzz_runtime ${ARG_LIBS})
  add_executable(${executable} ${source})
  target_link_libraries(${executable} PRIVATE fuzz_code)
  target_link_options(${executable} PRIVATE -fsanitize=fuzzer ${sanitize})
endfunction()
