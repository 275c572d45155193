# Run by CPack once the files are staged: the programs keep no .comment
# section (the compiler's and the libraries' version strings), as Debian's
# own strip step leaves them. CPACK_TEMPORARY_INSTALL_DIRECTORY is the
# staging directory.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  if(NOT IS_SYMLINK "${program}")
    execute_process(COMMAND "${CPACK_QUORAL_OBJCOPY}" --remove-section=.comment "${program}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "objcopy failed on ${program}")
    endif()
  endif()
endforeach()
