# Shared CMake helpers.

# Adds each listed folder that holds a CMakeLists.txt (folders fill in as the code grows).
function(orbitane_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# orbitane_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable registered with CTest; tests run from <build>/bin so they
# find Orbitane.ini and data/ the way the programs do.
# SERIAL: the tests run alone (those that read pixels off the screen the tests share).
function(orbitane_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  set(_serial FALSE)
  if(T_SERIAL)
    set(_serial TRUE)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE
    ORBITANE_BIN_DIR="${ORBITANE_BIN_DIR}/"
    ORBITANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}/"
    ORBITANE_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data/")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${ORBITANE_BIN_DIR}
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${T_NAME}_TESTS
    PROPERTIES RUN_SERIAL ${_serial})
  # The labels are set by a file of our own that ctest reads after the discovered tests: given
  # through PROPERTIES, a second label was read as the name of a property and shifted every
  # pair after it (RUN_SERIAL and the labels after the first were lost).
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake)
  file(WRITE ${_labels_file}
    "if(${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
endfunction()

find_package(Threads REQUIRED)
