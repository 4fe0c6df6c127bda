# The hardening a Debian package's programs are built with (what
# dpkg-buildflags gives with hardening=+all): checked buffer functions,
# stack protection, control-flow protection on x86, a read-only relocation
# table bound at start-up, and position independence (the compiler's
# default here). For the host build with GCC; the cross builds, the
# sanitizer builds and the fuzz build keep their own flags.
option(FERNHILL_HARDENING "Build with the distribution's hardening flags" ON)
if(FERNHILL_HARDENING AND NOT CMAKE_CROSSCOMPILING AND NOT FERNHILL_SANITIZE
    AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The checked functions need the optimiser.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    add_compile_options(-fcf-protection)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
