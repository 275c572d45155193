# Hardened as Debian builds its packages: the flags that dpkg-buildflags
# gives (the stack protector, fortified C library calls, format checks,
# relocations made read-only), taken from it where it is installed, as it
# knows the distribution's current set and the builder's
# DEB_BUILD_MAINT_OPTIONS; elsewhere the set it gives on Debian 12. Its -g,
# -O and prefix maps are left to the build type. Relocations are also
# resolved at the start (-z now), as for a package built with
# hardening=+all. The sanitizers' builds go without: they check more.
#
# quoral_hardening(compile_flags fortify_flags link_flags)
function(quoral_hardening compile_out fortify_out link_out)
  set(compile -fstack-protector-strong -Wformat -Werror=format-security)
  set(fortify -D_FORTIFY_SOURCE=2)
  set(link -Wl,-z,relro)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(compile)
    set(fortify)
    set(link)
    foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
      execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind} OUTPUT_VARIABLE value
                      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
      if(failed)
        continue()
      endif()
      separate_arguments(value UNIX_COMMAND "${value}")
      foreach(flag ${value})
        if(flag MATCHES "^-g|^-O|prefix-map=|^-Wdate-time$")
          continue()  # the build type's, and the paths and dates of a reproducible build
        elseif(flag MATCHES "^-D_FORTIFY_SOURCE")
          list(APPEND fortify ${flag})
        elseif(kind STREQUAL "LDFLAGS")
          list(APPEND link ${flag})
        else()
          list(APPEND compile ${flag})
        endif()
      endforeach()
    endforeach()
  endif()
  set(${compile_out} ${compile} PARENT_SCOPE)
  set(${fortify_out} ${fortify} PARENT_SCOPE)
  set(${link_out} ${link} -Wl,-z,now PARENT_SCOPE)
endfunction()
