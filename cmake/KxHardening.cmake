# Debian's hardening for the programs: position-independent executables, stack protector,
# fortified library calls (these need an optimising build type), read-only relocations resolved
# at start-up (RELRO with BIND_NOW). The same as dpkg-buildflags gives with hardening=+all.
# Sanitizer and fuzz builds go without: fortified calls would bypass the sanitizers' checks.
option(KX_HARDENING "Build with Debian's hardening flags" ON)
if(KX_HARDENING AND NOT KX_SANITIZE AND NOT KX_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
