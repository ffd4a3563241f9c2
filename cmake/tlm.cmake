# Helpers that give every folder one call: tlm_add_library() for a layer,
# tlm_add_test() for one test executable.

# Warnings as errors on our own code only; imported (system) headers are exempt.
function(tlm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# tlm_add_library(<name> SOURCES ... [DEPENDS ...] [PUBLIC_DEPENDS ...])
# Creates the static, position-independent library tlm_<name>; the include
# root is the project root, so headers are included as "app/service/x.h".
function(tlm_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PUBLIC_DEPENDS" ${ARGN})
  set(target tlm_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPENDS} PRIVATE ${ARG_DEPENDS})
  tlm_warnings(${target})
endfunction()

# tlm_add_test(<area> <unit> SOURCES ... [DEPENDS ...] [LABELS ...] [TIMEOUT s])
# Builds tst_<area>_<unit> and registers it with CTest under that name.
function(tlm_add_test area unit)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS;LABELS" ${ARGN})
  set(target tst_${area}_${unit})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_DEPENDS})
  tlm_warnings(${target})
  add_test(NAME ${target} COMMAND ${target})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${target} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${area};${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TLM_TEST_ROOT=${PROJECT_SOURCE_DIR}")
endfunction()

# tlm_add_bench(<name> SOURCES ... [DEPENDS ...]): a Google Benchmark executable.
function(tlm_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  set(target bench_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_DEPENDS})
  # All benchmarks side by side, where scripts/bench looks for them.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  tlm_warnings(${target})
endfunction()
