# The hardening flags of the distribution for release builds of the Linux client: what
# `dpkg-buildflags` gives with every hardening feature on (stack protector, _FORTIFY_SOURCE,
# format checks, full RELRO with BIND_NOW; GCC makes position-independent executables by
# default), as a Debian package build would use them. The optimisation and debug levels
# stay the build type's (-O3, no -g; the package strips its binary anyway). Builds of
# another type, the Windows build and machines without dpkg-dev are left as they are.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR WIN32 OR CMAKE_CROSSCOMPILING)
  return()
endif()
find_program(QUENTESSAL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT QUENTESSAL_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: the release build has no distribution hardening flags")
  return()
endif()

# dpkg-buildflags FLAG VARIABLE: the flags as a list, without -g and -O2.
function(quentessal_dpkg_flags flag out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "DEB_${flag}_MAINT_STRIP=-g -O2" ${QUENTESSAL_DPKG_BUILDFLAGS} --get ${flag}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}  # its -ffile-prefix-map maps this folder to "."
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

quentessal_dpkg_flags(CPPFLAGS cpp_flags)
quentessal_dpkg_flags(CFLAGS c_flags)
quentessal_dpkg_flags(CXXFLAGS cxx_flags)
quentessal_dpkg_flags(LDFLAGS link_flags)
add_compile_options(${cpp_flags} "$<$<COMPILE_LANGUAGE:C>:${c_flags}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${cxx_flags}>")
add_link_options(${link_flags})
list(JOIN cpp_flags " " shown_cpp)
list(JOIN cxx_flags " " shown_cxx)
list(JOIN link_flags " " shown_link)
message(STATUS "Distribution build flags: ${shown_cpp} ${shown_cxx} ${shown_link}")
