# Sanitizer and fuzzing builds.
#
#   -DORBITANE_SANITIZE=ON  every target built with AddressSanitizer and
#                           UndefinedBehaviorSanitizer; the first report ends the program.
#   -DORBITANE_FUZZ=ON      the same, plus coverage for libFuzzer, and the targets of fuzz/
#                           (clang only; build it without tests, GUI and benchmarks).
#
# The runtime options, with the path of the leak suppressions (cmake/sanitizers/lsan.supp),
# are compiled into every program, so a plain `ctest`, a test binary run by hand or a
# program started by a test behave the same without any environment variable.
option(ORBITANE_FUZZ "Build the libFuzzer targets of fuzz/ (clang, implies the sanitizers)" OFF)

if(ORBITANE_SANITIZE OR ORBITANE_FUZZ)
  if(ORBITANE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORBITANE_FUZZ needs clang: CC=clang CXX=clang++ cmake ...")
  endif()
  set(ORBITANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${ORBITANE_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
  if(ORBITANE_FUZZ)
    # Coverage for the fuzzer in every library; only fuzz/ links the fuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()

  # Runtime defaults: one small object, compiled now and linked into every program.
  set(_san_dir ${CMAKE_BINARY_DIR}/sanitizers)
  file(MAKE_DIRECTORY ${_san_dir})
  set(_san_supp ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
  set(_san_template ${CMAKE_CURRENT_LIST_DIR}/sanitizers/sanitizer_defaults.cpp.in)
  set(ORBITANE_LSAN_SUPPRESSIONS_FILE ${_san_supp})
  configure_file(${_san_template} ${_san_dir}/sanitizer_defaults.cpp @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${_san_template})
  set(_san_object ${_san_dir}/sanitizer_defaults.o)
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O1 -fPIC -c ${_san_dir}/sanitizer_defaults.cpp
            -o ${_san_object}
    RESULT_VARIABLE _san_rc ERROR_VARIABLE _san_err)
  if(NOT _san_rc EQUAL 0)
    message(FATAL_ERROR "Cannot compile the sanitizer defaults: ${_san_err}")
  endif()
  add_link_options(${_san_object})
  message(STATUS "Sanitizers: address, undefined")
endif()
