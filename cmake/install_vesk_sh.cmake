# Installs shell/vesk.sh with the path of the installed program written
# into it, so that the sourced file finds its program in every shell (dash
# and busybox ash cannot tell a sourced file where it lies).  Run by
# cmake --install after VESK_SH_SOURCE, VESK_INSTALL_BINDIR and
# VESK_INSTALL_DATADIR are set.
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
# In single quotes; a quote of the path itself becomes '\''.
string(REPLACE "'" "'\\''" quoted "${program}")
file(READ "${VESK_SH_SOURCE}" text)
string(FIND "${text}" "\n_vesk_installed=''\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${VESK_SH_SOURCE} has no line _vesk_installed=''")
endif()
string(REPLACE "\n_vesk_installed=''\n" "\n_vesk_installed='${quoted}'\n" text "${text}")
message(STATUS "Installing: ${directory}/vesk.sh")
file(MAKE_DIRECTORY "${directory}")
file(WRITE "${directory}/vesk.sh" "${text}")
