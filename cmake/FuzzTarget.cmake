# The fuzz targets of the game's readers, all made one way.
#
#   golf_fuzz_target(NAME SOURCE [READER_SOURCE...])
#
# in a tool folder makes, when the compiler is clang, the libFuzzer program
# NAME in that folder's build directory from the harness SOURCE, the reader's
# own sources outside the engine (each beside its header) and the whole
# engine, every line compiled with the fuzzer's coverage and with
# AddressSanitizer and UBSan, stopping at the first fault. The sources are
# also noted (global property GOLF_FUZZ_TARGETS, GOLF_FUZZ_HARNESS_<NAME>) for
# tests/fuzz, which replays the kept findings through them with any compiler.
set_property(GLOBAL PROPERTY GOLF_FUZZ_TARGETS "")
set(GOLF_FUZZ_SANITIZERS address,undefined)
set(GOLF_FUZZ_OPTIONS -fno-sanitize-recover=undefined -g)

# The engine once more, compiled for the fuzzer, shared by every target;
# made in the engine's own folder, so that its files keep their options.
function(golf_fuzz_engine)
  get_target_property(sources engine SOURCES)
  get_target_property(dir engine SOURCE_DIR)
  list(TRANSFORM sources REPLACE "^([^/])" "${dir}/\\1")
  add_library(engine_fuzz STATIC EXCLUDE_FROM_ALL ${sources})
  target_include_directories(engine_fuzz PUBLIC $<TARGET_PROPERTY:engine,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(engine_fuzz PUBLIC $<TARGET_PROPERTY:engine,INTERFACE_LINK_LIBRARIES>)
  target_compile_definitions(engine_fuzz PRIVATE $<TARGET_PROPERTY:engine,COMPILE_DEFINITIONS>)
  target_compile_options(engine_fuzz PUBLIC -fsanitize=fuzzer-no-link,${GOLF_FUZZ_SANITIZERS} ${GOLF_FUZZ_OPTIONS})
endfunction()

function(golf_fuzz_target name source)
  set(harness ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY GOLF_FUZZ_TARGETS ${name})
  set_property(GLOBAL PROPERTY GOLF_FUZZ_HARNESS_${name} ${harness})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${name} ${harness})
  golf_fuzz_reader_headers(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE engine_fuzz temp_folder)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,${GOLF_FUZZ_SANITIZERS})
endfunction()

# The folders of a reader's own sources, where their headers are.
function(golf_fuzz_reader_headers target)
  foreach(reader ${ARGN})
    get_filename_component(dir ${reader} DIRECTORY)
    target_include_directories(${target} PRIVATE ${dir})
  endforeach()
endfunction()

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  golf_fuzz_engine()
endif()
