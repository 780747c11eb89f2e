# The target "distribution": <build>/dist/ laid out as the installation media, with
# setup (and setup-batch) beside Setup.ini and the package folder Package/ holding the
# programs, the settings file, the data folder and the desktop's shared files (share/). Programs that are not built in this
# configuration are left out. Called once every folder has been added, so that every
# program target is known.
function(orbitane_add_distribution)
  set(dist ${CMAKE_BINARY_DIR}/dist)
  set(package ${dist}/Package)
  set(commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package}
    COMMAND ${CMAKE_COMMAND} -E copy ${ORBITANE_SETUP_DIST_DIR}/Setup.ini ${dist}/Setup.ini)
  set(depends)
  foreach(program setup setup-batch)
    if(TARGET ${program})
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${dist}/)
      list(APPEND depends ${program})
    endif()
  endforeach()
  foreach(program orbitane orbitane-cli uncoil)
    if(TARGET ${program})
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${package}/)
      list(APPEND depends ${program})
    endif()
  endforeach()
  # The settings file and the data folder are made by data/.
  if(TARGET orbitane_data)
    list(APPEND depends orbitane_data)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E copy ${ORBITANE_BIN_DIR}/Orbitane.ini ${package}/Orbitane.ini)
  endif()
  # The user's manual is part of the data folder; it is built after the command line.
  if(TARGET orbitane_manual)
    list(APPEND depends orbitane_manual)
  endif()
  list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORBITANE_DATA_DIR} ${package}/data)
  # The file type and the icons, laid out like a shared data folder, for setup to place there.
  list(APPEND commands
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Install/share/mime ${package}/share/mime
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Install/share/icons ${package}/share/icons)
  # The command line's manual page and bash completion, installed beside the programs.
  if(TARGET orbitane-cli)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${package}/man/man1 ${package}/bash-completion
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/shell/cli/orbitane-cli.1 ${package}/man/man1/
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/shell/cli/orbitane-cli.bash-completion
              ${package}/bash-completion/orbitane-cli)
  endif()
  add_custom_target(distribution ${commands}
    COMMENT "Installation media in ${dist}"
    VERBATIM)
  if(depends)
    add_dependencies(distribution ${depends})
  endif()
endfunction()
