# orbitane_add_version_resource(<target> [FILE_VERSION v] [FIXED_VERSION v] [TRANSLATION llllcccc]
#                               [DESCRIPTION text] [NO_FILE_VERSION_STRING])
# Gives a program its version resource (the VS_VERSIONINFO layout) in an ELF section, where
# CVersionInfo reads it. Every program target calls it; the defaults are the project's
# version and the translation 040904E4.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORBITANE_VERSION_RESOURCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/version_resource.py)

function(orbitane_add_version_resource target)
  cmake_parse_arguments(V "NO_FILE_VERSION_STRING" "FILE_VERSION;FIXED_VERSION;TRANSLATION;DESCRIPTION" "" ${ARGN})
  if(NOT V_FILE_VERSION)
    set(V_FILE_VERSION ${PROJECT_VERSION})
  endif()
  if(NOT V_FIXED_VERSION)
    set(V_FIXED_VERSION ${V_FILE_VERSION})
  endif()
  if(NOT V_TRANSLATION)
    set(V_TRANSLATION 040904E4)
  endif()
  if(NOT V_DESCRIPTION)
    set(V_DESCRIPTION ${target})
  endif()
  set(extra)
  if(V_NO_FILE_VERSION_STRING)
    list(APPEND extra --no-file-version-string)
  endif()
  string(MAKE_C_IDENTIFIER "orbitane_version_resource_${target}" symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND Python3::Interpreter ${ORBITANE_VERSION_RESOURCE_SCRIPT} --output ${out} --symbol ${symbol}
            --file-version ${V_FILE_VERSION} --fixed-version ${V_FIXED_VERSION} --translation ${V_TRANSLATION}
            --description ${V_DESCRIPTION} ${extra}
    DEPENDS ${ORBITANE_VERSION_RESOURCE_SCRIPT}
    COMMENT "Version resource of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
