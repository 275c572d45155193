# What `make install` and the Debian package install: each program with its
# lower-case name and manual page, the file-format page, the shell
# integration and the completions, the editor files, the examples and the
# documents. A new program is one more quoral_install_program() line.
include(GNUInstallDirs)

set(QUORAL_MAINTAINER_DEFAULT "QUORAL maintainers <maintainers@users.noreply.c-seed-43cbb45d.example>")
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(QUORAL_MAINTAINER_DEFAULT "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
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

# A manual page (man/<page>), compressed, and links to it by other names.
function(quoral_install_man page section)
  quoral_gzip(${CMAKE_SOURCE_DIR}/man/${page} ${QUORAL_STAGE}/man/${page}.gz)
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
                          quoral QUORAL quoral-check QUORAL-CHECK)
quoral_install_completion(shell/completion/quoral.fish fish/vendor_completions.d
                          quoral.fish QUORAL.fish quoral-check.fish QUORAL-CHECK.fish)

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

# The documents: the examples, the README, the copyright and the changelog.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(packaging/copyright ${QUORAL_STAGE}/copyright @ONLY)
configure_file(packaging/changelog.in ${QUORAL_STAGE}/changelog @ONLY)
quoral_gzip(${QUORAL_STAGE}/changelog ${QUORAL_STAGE}/changelog.gz)
install(FILES ${QUORAL_STAGE}/copyright ${QUORAL_STAGE}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
