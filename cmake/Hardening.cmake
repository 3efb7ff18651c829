# The hardening Debian builds its packages with (dpkg-buildflags
# hardening=+all), for the optimised builds that make the package: fortified
# libc calls, stack protection and a GOT made read-only once the program is
# loaded (relro with bindnow). Debian's gcc and clang make position-
# independent executables already. Left out of the sanitizer and fuzzing
# builds, which check memory their own way and whose interceptors the
# fortified calls would bypass, and of Debug, where _FORTIFY_SOURCE has no
# optimiser to work with and warns.
option(DIRADEV_HARDEN "Build the optimised programs with Debian's hardening flags" ON)
# 1 where the flags apply, for the package test to hold them to it.
set(DIRADEV_HARDENED 0)
if(DIRADEV_HARDEN AND NOT DIRADEV_SANITIZE AND NOT DIRADEV_FUZZ)
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  set(c_family "$<COMPILE_LANGUAGE:C,CXX>")
  # -U first: a compiler or CFLAGS that defines it already would warn of the
  # redefinition.
  add_compile_options("$<$<AND:${optimised},${c_family}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
                      "$<$<AND:${optimised},${c_family}>:-fstack-protector-strong>")
  add_link_options("$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
  set(DIRADEV_HARDENED "${optimised}")
endif()
