# Installs shell/vesk.sh with the paths of the installed program and shell
# modules written into it, so that the sourced file finds them in every
# shell (dash and busybox ash cannot tell a sourced file where it lies).
# Run by cmake --install after VESK_SH_SOURCE, VESK_INSTALL_BINDIR,
# VESK_INSTALL_DATADIR, VESK_INSTALL_BUILTIN and VESK_INSTALL_ZSH_MODULE
# are set (the last two "" where the module is not installed).
if(IS_ABSOLUTE "${VESK_INSTALL_BINDIR}")
  set(program "${VESK_INSTALL_BINDIR}/vesk")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_BINDIR}/vesk")
endif()
if(IS_ABSOLUTE "${VESK_INSTALL_DATADIR}")
  set(directory "$ENV{DESTDIR}${VESK_INSTALL_DATADIR}/vesk")
else()
  set(directory "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_DATADIR}/vesk")
endif()
# An installed module's path: absolute, or "" for none.
function(vesk_installed_path variable path)
  if(path STREQUAL "" OR IS_ABSOLUTE "${path}")
    set(${variable} "${path}" PARENT_SCOPE)
  else()
    set(${variable} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
  endif()
endfunction()
vesk_installed_path(builtin "${VESK_INSTALL_BUILTIN}")
vesk_installed_path(zsh_module "${VESK_INSTALL_ZSH_MODULE}")
# In single quotes; a quote of the path itself becomes '\''.
string(REPLACE "'" "'\\''" quoted "${program}")
string(REPLACE "'" "'\\''" quoted_builtin "${builtin}")
string(REPLACE "'" "'\\''" quoted_zsh_module "${zsh_module}")
file(READ "${VESK_SH_SOURCE}" text)
string(FIND "${text}" "\n_vesk_installed=''\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${VESK_SH_SOURCE} has no line _vesk_installed=''")
endif()
string(REPLACE "\n_vesk_installed=''\n" "\n_vesk_installed='${quoted}'\n" text "${text}")
string(REPLACE "\n_vesk_builtin=''\n" "\n_vesk_builtin='${quoted_builtin}'\n" text "${text}")
string(REPLACE "\n_vesk_zsh_module=''\n" "\n_vesk_zsh_module='${quoted_zsh_module}'\n" text "${text}")
message(STATUS "Installing: ${directory}/vesk.sh")
file(MAKE_DIRECTORY "${directory}")
file(WRITE "${directory}/vesk.sh" "${text}")
