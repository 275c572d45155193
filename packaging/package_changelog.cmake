# Run by CPack once the files are staged: the package's changelog, signed by
# the maintainer the package is built for (cpack -D
# CPACK_DEBIAN_PACKAGE_MAINTAINER=... names another), compressed as Debian
# ships it. A package without a maintainer is refused here, with the way to
# name one.
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  message(FATAL_ERROR "The package needs a maintainer: make package MAINTAINER=\"Name <address>\", "
                      "or set DEBFULLNAME and DEBEMAIL before the first make")
endif()
set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/doc/quoral")
configure_file("${CPACK_QUORAL_CHANGELOG}" "${doc}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${doc}/changelog")
endif()
