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
  tlm_check_layer_walls(${target} ${CMAKE_CURRENT_SOURCE_DIR} "${ARG_SOURCES}" "${ARG_DEPENDS};${ARG_PUBLIC_DEPENDS}")
endfunction()

# tlm_link_on_first_use(<target> <library target> DEFINITION <name> FILES <library files>...):
# <target> links the library privately, and so does every program that
# links <target>, except a target whose property TLM_LOADS_ON_FIRST_USE is
# on (the application library): that one leaves it out of its dependencies
# and binds its calls into it lazily, so that starting the application does
# not load it. <target> gets the library files' loader names (SONAME,
# comma-separated) as the definition <name>, for ondemand::load before its
# first call, and as its property TLM_ON_DEMAND_LIBRARIES.
function(tlm_link_on_first_use target library)
  cmake_parse_arguments(ARG "" "DEFINITION" "FILES" ${ARGN})
  target_link_libraries(${target} PRIVATE "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:TLM_LOADS_ON_FIRST_USE>>>:${library}>")
  set(names)
  foreach(file IN LISTS ARG_FILES)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump ERROR_QUIET)
    if(NOT dump MATCHES "SONAME +([^\n ]+)")
      message(FATAL_ERROR "${file}: no SONAME found")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
  list(JOIN names "," joined)
  set_target_properties(${target} PROPERTIES TLM_ON_DEMAND_LIBRARIES "${joined}")
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINITION}="${joined}")
endfunction()

# The layering walls of app/: a source in app/<folder> may include headers of
# app/<folder> and of the app/ folders its target links (directly or through
# another layer), nothing else. Checked when configuring, so an include across
# a wall fails the build before anything compiles.
function(tlm_check_layer_walls target source_dir sources deps)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${source_dir})
  if(NOT rel MATCHES "^app/([a-z0-9_]+)$")
    return()
  endif()
  set(allowed ${CMAKE_MATCH_1})
  foreach(dep IN LISTS deps)
    if(TARGET ${dep})
      get_target_property(dep_layers ${dep} TLM_APP_LAYERS)
      if(dep_layers)
        list(APPEND allowed ${dep_layers})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${target} PROPERTIES TLM_APP_LAYERS "${allowed}")
  foreach(src IN LISTS sources)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${source_dir}/${src})
    endif()
    if(NOT src MATCHES "\\.(h|cpp)$" OR NOT EXISTS ${src})
      continue()
    endif()
    file(STRINGS ${src} includes REGEX "^#include \"app/[a-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "app/([a-z0-9_]+)/" _ "${line}")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed)
        file(RELATIVE_PATH src_rel ${PROJECT_SOURCE_DIR} ${src})
        message(FATAL_ERROR "${src_rel}: '${line}' crosses a layer wall: "
                            "${target} may include only app/{${allowed}}")
      endif()
    endforeach()
  endforeach()
endfunction()

# How test executables keep the debug information of what they link:
# "strip" (none in the executables; the objects keep theirs), "compress"
# or "full".
set(TLM_TEST_DEBUG_INFO "strip" CACHE STRING "Debug information in test executables: strip, compress or full")

# tlm_add_test(<area> <unit> SOURCES ... [DEPENDS ...] [LABELS ...] [TIMEOUT s])
# Builds tst_<area>_<unit> and registers it with CTest under that name.
function(tlm_add_test area unit)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS;LABELS" ${ARGN})
  set(target tst_${area}_${unit})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_DEPENDS})
  # Each test links the libraries it uses statically; with their full
  # debug information one executable is ~240 MB and the suite ~13 GB.
  if(TLM_TEST_DEBUG_INFO STREQUAL "strip")
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
  elseif(TLM_TEST_DEBUG_INFO STREQUAL "compress")
    target_link_options(${target} PRIVATE -Wl,--compress-debug-sections=zlib)
  endif()
  tlm_warnings(${target})
  add_test(NAME ${target} COMMAND ${target})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${target} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${area};${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TLM_TEST_ROOT=${PROJECT_SOURCE_DIR}")
  # The tests the sanitizer build runs (its test preset filters by the same
  # names): engine, service, account and family, the live screens and file
  # names, the file browser, camera and talk screens, the rings, a device's
  # call and the interruptions, and home.
  if(target MATCHES "^tst_(engine|service|account|family)_|^tst_live_(file_names|screens|files_screen|camera|talk)$|^tst_calls_(interruptions|ring|device_call)$|^tst_home_home$"
     AND TARGET tlm_sanitized_tests)
    add_dependencies(tlm_sanitized_tests ${target})
  endif()
endfunction()

# tlm_add_bench(<name> SOURCES ... [DEPENDS ...]): a Google Benchmark executable.
function(tlm_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  set(target bench_${name})
  add_executable(${target} ${ARG_SOURCES})
  # Widgets for bench/bench_support.h, whose main every benchmark runs.
  target_link_libraries(${target} PRIVATE benchmark::benchmark Qt6::Widgets ${ARG_DEPENDS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # All benchmarks side by side, where scripts/bench looks for them.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  tlm_warnings(${target})
endfunction()
