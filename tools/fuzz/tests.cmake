# The fuzz harnesses in the native build: tools/fuzz built with clang as an external project, and
# a short run of each harness in the test suite (label "fuzz"). Only when a clang that links
# libFuzzer with the sanitizers is at hand, and not in the sanitizer build (it has its own flags).
option(ROOTWEAVER_FUZZ "Build the fuzz harnesses with clang and run each briefly in the tests" ON)
find_program(RW_FUZZ_CXX NAMES clang++-14 clang++)
if(NOT ROOTWEAVER_FUZZ OR NOT RW_FUZZ_CXX OR ROOTWEAVER_SANITIZE)
  return()
endif()
set(RW_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tools/fuzz)
execute_process(
  COMMAND ${RW_FUZZ_CXX} -fsanitize=fuzzer,address,undefined ${RW_FUZZ_DIR}/check.cpp -o ${CMAKE_BINARY_DIR}/fuzz-check
  RESULT_VARIABLE RW_FUZZ_LINKS OUTPUT_QUIET ERROR_QUIET)
if(NOT RW_FUZZ_LINKS EQUAL 0)
  message(STATUS "${RW_FUZZ_CXX} does not link libFuzzer: the fuzz harnesses are not built")
  return()
endif()

include(ExternalProject)
set(RW_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)
set(RW_FUZZ_ARGS -DCMAKE_CXX_COMPILER=${RW_FUZZ_CXX})
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND RW_FUZZ_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(rw_fuzzers
  SOURCE_DIR ${RW_FUZZ_DIR}
  BINARY_DIR ${RW_FUZZ_BUILD}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS ${RW_FUZZ_ARGS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

foreach(name xml container gedcom encrypted draw)
  add_test(NAME fuzz_${name}
    COMMAND ${RW_FUZZ_DIR}/short_run.sh ${RW_FUZZ_BUILD}/fuzz_${name} ${RW_FUZZ_DIR}/corpus/${name}
            ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${name} 5)
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endforeach()
