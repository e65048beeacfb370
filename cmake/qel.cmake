set(QEL_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# qel_library(name SOURCES ... [DEPS ...])
# One static library per subsystem; includes are by path from the repository root.
function(qel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} Threads::Threads)
endfunction()

# qel_tool_code(target): a writer that only tests and the demo run, and that
# no fuzz target fuzzes, builds as test code does (QEL_TEST_CODE_OPTIONS,
# without the fuzz coverage): its long runs of table and drawing code cost
# more to optimise and instrument than to run, and it writes the same bytes.
function(qel_tool_code target)
  target_compile_options(${target} PRIVATE ${QEL_TEST_CODE_OPTIONS})
  set_property(TARGET ${target} PROPERTY QEL_TEST_CODE ON)
endfunction()

# qel_test_code(target): compiles a target of test code (a test program, or
# a library only test programs link) as tests are: with QEL_TEST_CODE_OPTIONS
# (the sanitizer presets give -O0: a test body runs once and optimising it
# costs more than running it, while the code under test keeps its level; and
# -g0: line tables cost a tenth of test code's compile, a failed check names
# its own file and line, and a sanitizer's report in test code still names
# the functions),
# QEL_SOURCE_DIR and QEL_BINARY_DIR, and the precompiled header of GoogleTest
# and the standard library that qel_testsupport makes, so that those are
# parsed once and not for every test file.
set(QEL_TEST_CODE_OPTIONS "" CACHE STRING "Compile options of test programs and their support libraries")
option(QEL_TEST_PCH "Test code shares one precompiled header" ON)
function(qel_test_code target)
  target_compile_options(${target} PRIVATE ${QEL_TEST_CODE_OPTIONS})
  # Test code goes without the fuzz targets' coverage (see QEL_FUZZ_COVERAGE).
  set_property(TARGET ${target} PROPERTY QEL_TEST_CODE ON)
  target_compile_definitions(${target} PRIVATE QEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               QEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT QEL_TEST_PCH)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without its timestamp the header can come from the compiler cache.
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  if(target STREQUAL "qel_testsupport")
    # With the engine and game headers that most test files reach: clang reads
    # a precompiled header's declarations only as a file uses them, so a test
    # of the engine alone pays little for the game's. Its number lists are
    # compiled once, in this library (QelTestVectors.h).
    target_precompile_headers(${target} PRIVATE
      <gtest/gtest.h> <algorithm> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <string>
      <vector> [["tests/support/QelTestVectors.h"]]
      [["engine/graphics/objseq/QelResObjSeq.h"]] [["engine/graphics/device/QelGfxResources.h"]]
      [["engine/platform/sound/QelSSoundEng.h"]] [["game/actor/cActWork.h"]] [["game/actor/cHitWork.h"]]
      [["game/actor/cEmWork.h"]] [["game/actor/cPlWork.h"]] [["game/actor/cHudWork.h"]] [["game/flow/cScene.h"]]
      [["game/flow/cGameManager.h"]] [["engine/maps/scroll/QelScroll.h"]] [["tests/support/QelTestEngine.h"]]
      [["tests/game/support/GameTestEnv.h"]] [["tools/objseq/QelOsbWriter.h"]] [["tools/objseq/QelGfxDataWriters.h"]]
      [["tools/setdata/QelSetDataWriter.h"]] [["engine/maps/adjust/QelAdjustControl.h"]])
  else()
    target_precompile_headers(${target} REUSE_FROM qel_testsupport)
  endif()
endfunction()

# qel_unity(target): compiles the target's files in batches, each batch one
# translation unit, so that the headers, inline functions and templates they
# share are parsed, instantiated and instrumented once per batch rather than
# once per file. File-local names must then differ between the files of a
# target; a file that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION.
option(QEL_UNITY_BUILD "Compile test programs and the game in batches of files" ON)
set(QEL_UNITY_BATCH 8 CACHE STRING "Files in one batch of a batched target")
function(qel_unity target)
  if(QEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QEL_UNITY_BATCH})
  endif()
endfunction()

# qel_test(name SOURCES ... [DEPS ...] [ENVIRONMENT VAR=value] [TIMEOUT seconds, 300 by default]
#          [SHARD_SIZE cases, QEL_TEST_SHARD_SIZE by default] [LONG_CASES regex seconds ...])
# One GoogleTest executable per subsystem. Every one links the test support
# library (entry point, headless drivers, scratch folders; tests/support);
# those that run the engine add qel_testengine. QEL_SOURCE_DIR points at the
# tree for goldens.
#
# The test preset runs a program's cases in shards of at most
# SHARD_SIZE, one process each (label qel_shard): a process start and
# its exit under the sanitizers cost more than most cases (about a tenth of a
# processor second for a game test program), so a shard holds a few dozen. TIMEOUT holds for
# each case still: the test main ends a shard whose case runs longer, naming
# it. Each case is registered on its own as well, under its own name (label
# qel_case), for `ctest --preset cases -R ...`.
#
# LONG_CASES pairs a regular expression of case names (Suite.Case) with the
# processor seconds such a case takes: the shards that run them carry it as
# their COST, so that ctest starts them first. A run with no timings of its
# own yet (a fresh checkout's) otherwise starts them in their turn, and one
# started late runs on alone after the rest are done.
set(QEL_TEST_SHARD_SIZE 24 CACHE STRING "Most test cases one test process of the test preset runs")
function(qel_test name)
  cmake_parse_arguments(A "" "ENVIRONMENT;TIMEOUT;SHARD_SIZE" "SOURCES;DEPS;LONG_CASES" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(NOT A_SHARD_SIZE)
    set(A_SHARD_SIZE ${QEL_TEST_SHARD_SIZE})
  endif()
  add_executable(${name} ${A_SOURCES})
  qel_unity(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} qel_testsupport GTest::gtest Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  qel_test_code(${name})
  # A program that links the demo writer reads the demo data the run's
  # fixture wrote (tests/CMakeLists.txt), when there is one.
  set(fixture "")
  foreach(dep qel_demotool qel_game_testenv qel_game_replay)
    if(dep IN_LIST A_DEPS AND DEFINED QEL_SHARED_DATA_DIR)
      set(fixture qel_shared_demo_data)
      list(APPEND A_ENVIRONMENT "QEL_SHARED_DATA=${QEL_SHARED_DATA_DIR}")
      list(REMOVE_DUPLICATES A_ENVIRONMENT)
    endif()
  endforeach()
  set(case_properties TIMEOUT ${A_TIMEOUT} LABELS qel_case)
  if(A_ENVIRONMENT)
    list(APPEND case_properties ENVIRONMENT "${A_ENVIRONMENT}")
  endif()
  if(fixture)
    list(APPEND case_properties FIXTURES_REQUIRED ${fixture})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${case_properties})
  # Read by ctest after the discovered cases, whose list it counts.
  set(QEL_SHARD_NAME ${name})
  set(QEL_SHARD_DIR ${CMAKE_CURRENT_BINARY_DIR})
  set(QEL_SHARD_TIMEOUT ${A_TIMEOUT})
  set(QEL_SHARD_SIZE ${A_SHARD_SIZE})
  set(QEL_SHARD_ENV "")
  set(QEL_SHARD_FIXTURE "${fixture}")
  set(QEL_SHARD_LONG "${A_LONG_CASES}")
  foreach(var IN LISTS A_ENVIRONMENT)
    string(APPEND QEL_SHARD_ENV ";${var}")
  endforeach()
  file(READ ${QEL_CMAKE_DIR}/QelTestShards.cmake.in shards)
  string(CONFIGURE "${shards}" shards @ONLY)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake CONTENT "${shards}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake)
endfunction()

# qel_bench(name SOURCES ... [DEPS ...])
function(qel_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# qel_fuzz(name SOURCES ... [DEPS ...]): a libFuzzer target (clang). In
# builds without fuzzing the same sources become a replay library whose entry
# point is renamed to qelFuzzReplay_<name>, so the corpus replay test can feed
# every corpus and crash file through it with any compiler. Where the test
# build carries libFuzzer's coverage (QEL_FUZZ_COVERAGE), the target is also
# built from that library, outside `all`, by qel_fuzz_all (scripts/fuzz-run).
function(qel_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(QEL_BUILD_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name}_replay OBJECT ${A_SOURCES})
    target_compile_definitions(${name}_replay PRIVATE LLVMFuzzerTestOneInput=qelFuzzReplay_${name})
    target_link_libraries(${name}_replay PUBLIC ${A_DEPS})
    target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
    if(QEL_FUZZ_COVERAGE)
      set(entry ${CMAKE_CURRENT_BINARY_DIR}/${name}_entry.cpp)
      file(CONFIGURE OUTPUT ${entry} CONTENT [[
// libFuzzer's entry point, on the replay library's renamed one.
#include <cstddef>
#include <cstdint>
extern "C" int qelFuzzReplay_@name@(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return qelFuzzReplay_@name@(data, size); }
]] @ONLY)
      add_executable(${name} EXCLUDE_FROM_ALL ${entry})
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${name} PRIVATE ${name}_replay)
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY QEL_FUZZ_TARGETS ${name})
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt,
# in name order, so each area owns its own folder.
function(qel_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# qel_record_table(OUTVAR INPUT SYMBOL): builds a checked record-table image
# from a text description at build time; OUTVAR receives the generated source
# (defining `const uint8_t SYMBOL[]` and `const size_t SYMBOLSize`).
function(qel_record_table outvar input symbol)
  get_filename_component(base ${input} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${base}_table.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND qel-rectable ${input} ${out} ${symbol}
    DEPENDS qel-rectable ${input}
    COMMENT "Building record table ${base}")
  set(${outvar} ${out} PARENT_SCOPE)
endfunction()

# qel_hit_param_table(OUTVAR INPUT SYMBOL): compiles an editable hit-parameter
# table (JSON object file) into a checked image at build time; a bad table
# fails the build and leaves the last good source in place.
function(qel_hit_param_table outvar input symbol)
  get_filename_component(base ${input} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${base}_table.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND qel-hitparam source ${input} ${out} ${symbol}
    DEPENDS qel-hitparam ${input}
    COMMENT "Building hit-parameter table ${base}")
  set(${outvar} ${out} PARENT_SCOPE)
endfunction()

# qel_std_pch(DIR ...): each library of three source files or more that the
# folders define, and that has no precompiled header of its own and is not
# test code, precompiles the standard headers that most engine and port files
# include: they are most of such a file's parse. Each library builds its own,
# with its own options. A library with C files keeps none.
set(QEL_STD_PCH_HEADERS <algorithm> <atomic> <cstdint> <cstring> <functional> <limits> <list> <map> <memory> <mutex>
    <stdexcept> <string> <string_view> <system_error> <tuple> <vector>)
function(qel_std_pch)
  foreach(dir IN LISTS ARGN)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(own ${target} PRECOMPILE_HEADERS)
      get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      get_target_property(test_code ${target} QEL_TEST_CODE)
      if(NOT type STREQUAL "STATIC_LIBRARY" OR own OR reuse OR test_code)
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      set(c_sources ${sources})
      list(FILTER c_sources INCLUDE REGEX "\\.c$")
      list(FILTER sources INCLUDE REGEX "\\.cpp$")
      list(LENGTH sources count)
      if(count LESS 3 OR c_sources)
        continue()
      endif()
      target_precompile_headers(${target} PRIVATE ${QEL_STD_PCH_HEADERS})
      if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
      endif()
    endforeach()
  endforeach()
endfunction()
