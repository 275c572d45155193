# What `make install` and the Debian package install: each program with its
# lower-case name and manual page, the file-format page, the shell
# integration and the completions, the editor files, the examples and the
# documents. A new program is one more quoral_install_program() line.
include(GNUInstallDirs)

# The package's maintainer is whoever builds it, named as Debian's own tools
# find the builder: DEBFULLNAME (or NAME) and DEBEMAIL (or EMAIL). There is
# no made-up default: without them `make package` stops and asks for one.
set(QUORAL_MAINTAINER_DEFAULT "")
foreach(name_variable DEBFULLNAME NAME)
  if(NOT builder_name AND DEFINED ENV{${name_variable}})
    set(builder_name "$ENV{${name_variable}}")
  endif()
endforeach()
foreach(address_variable DEBEMAIL EMAIL)
  if(NOT builder_address AND DEFINED ENV{${address_variable}})
    set(builder_address "$ENV{${address_variable}}")
  endif()
endforeach()
if(builder_name AND builder_address)
  set(QUORAL_MAINTAINER_DEFAULT "${builder_name} <${builder_address}>")
endif()
set(QUORAL_MAINTAINER "${QUORAL_MAINTAINER_DEFAULT}" CACHE STRING
    "The package's maintainer, \"Name <address>\" (make package MAINTAINER=...)")
set(QUORAL_ZSH_COMPLETION_DIR "" CACHE STRING
    "zsh completions, under the prefix; empty: share/zsh/vendor-completions under /usr (Debian's), share/zsh/site-functions elsewhere")

set(QUORAL_STAGE ${CMAKE_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${QUORAL_STAGE}/man)

# A file compressed as distributions ship documents: the most, reproducibly.
function(quoral_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${output}
    DEPENDS ${source} VERBATIM)
  get_filename_component(name ${output} NAME)
  add_custom_target(gzip-${name} ALL DEPENDS ${output})
endfunction()

# A manual page (man/<page>) with the build's version in its footer,
# compressed, and links to it by other names.
function(quoral_install_man page section)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page} ${QUORAL_STAGE}/man/${page} @ONLY)
  quoral_gzip(${QUORAL_STAGE}/man/${page} ${QUORAL_STAGE}/man/${page}.gz)
  install(FILES ${QUORAL_STAGE}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  foreach(alias IN LISTS ARGN)
    file(CREATE_LINK ${page}.gz ${QUORAL_STAGE}/man/${alias}.gz SYMBOLIC)
    install(FILES ${QUORAL_STAGE}/man/${alias}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
endfunction()

# A completion file for bash or fish, which load a command's completion
# from a file of the command's name: the file under the first name, links
# to it under the others.
function(quoral_install_completion source destination first)
  set(dir ${QUORAL_STAGE}/${destination})
  configure_file(${CMAKE_SOURCE_DIR}/${source} ${dir}/${first} COPYONLY)
  set(files ${dir}/${first})
  foreach(name IN LISTS ARGN)
    file(CREATE_LINK ${first} ${dir}/${name} SYMBOLIC)
    list(APPEND files ${dir}/${name})
  endforeach()
  install(FILES ${files} DESTINATION ${CMAKE_INSTALL_DATADIR}/${destination})
endfunction()

# A program, its lower-case link (made beside it when it is built) and its
# manual page under both names.
function(quoral_install_program target)
  string(TOLOWER ${target} alias)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/bin/${alias} DESTINATION ${CMAKE_INSTALL_BINDIR})
  quoral_install_man(${target}.1 1 ${alias}.1)
endfunction()

quoral_install_program(QUORAL)
quoral_install_program(VELTIS)
quoral_install_program(QUORAL-CHECK)
quoral_install_program(QUORAL-SNAP)
quoral_install_man(quoral.5 5)

# The shell integration, sourced from the user's start-up file.
install(FILES shell/quoral.sh shell/quoral.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/quoral)

# The completions: one file for each shell, for all the commands.
quoral_install_completion(shell/completion/quoral.bash bash-completion/completions
                          quoral QUORAL quoral-check QUORAL-CHECK quoral-snap QUORAL-SNAP)
quoral_install_completion(shell/completion/quoral.fish fish/vendor_completions.d
                          quoral.fish QUORAL.fish quoral-check.fish QUORAL-CHECK.fish
                          quoral-snap.fish QUORAL-SNAP.fish)

# zsh's completion function: the directory follows the prefix at install
# time, as the package installs under /usr and `make install` under
# /usr/local by default.
install(CODE "
  set(zsh_dir \"${QUORAL_ZSH_COMPLETION_DIR}\")
  if(NOT zsh_dir)
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(zsh_dir share/zsh/vendor-completions)
    else()
      set(zsh_dir share/zsh/site-functions)
    endif()
  endif()
  file(INSTALL \"${CMAKE_SOURCE_DIR}/shell/completion/_quoral\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${zsh_dir}\")
")

# Highlighting of command files: Vim's runtime files and nano's syntax.
install(DIRECTORY editors/vim/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles)
install(FILES editors/nano/quoral.nanorc DESTINATION ${CMAKE_INSTALL_DATADIR}/nano)

# The documents: the examples, the README, the guides and the copyright. The
# package's changelog, signed by its maintainer, is written as the package
# is built (packaging/package_changelog.cmake).
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md")
install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
