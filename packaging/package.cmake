# The Debian package (make package): what is installed under /usr, stripped,
# with the copyright file and the changelog that Debian's policy asks for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quoral)
set(CPACK_PACKAGE_CONTACT "${QUORAL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORAL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu and script interpreter and notice box for text terminals")
# The extended description: one line of it for each line here, each
# shorter than 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "QUORAL runs command files that draw framed, shadowed menus, place coloured
text and run programs on an 80 x 25 text screen of code page 437 cells, and
hands command lines back to the shell that started it. VELTIS shows a
one-screen notice box; QUORAL-CHECK checks command files for mistakes;
QUORAL-SNAP draws the screen of a command file without a terminal.
.
Shell integration for bash, zsh and fish, completions for the three shells,
and highlighting of command files for Vim and nano are included.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_QUORAL_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_QUORAL_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog.in)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_comments.cmake
                            ${CMAKE_CURRENT_LIST_DIR}/package_changelog.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
