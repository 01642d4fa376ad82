# Build flags that do not change what the game does.
#
# Reproducible builds: the source folder is mapped to "." in everything the compiler writes
# (file names of assertions and debug information), so two checkouts of one commit in different
# folders build the same bytes.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")

# The distribution's hardening (stack protector, fortified C library calls, read-only
# relocations bound at start), as Debian's dpkg-buildflags gives it, in the desktop build that
# is not instrumented by the sanitizers. Its optimisation, debug-information and file-prefix
# flags are left out: the build type and the line above decide those.
option(BIVO_DISTRO_FLAGS "Build with the hardening flags of dpkg-buildflags (when present)" ON)
if(BIVO_DISTRO_FLAGS AND NOT EMSCRIPTEN AND NOT BIVO_SANITIZE AND NOT BIVO_BUILD_FUZZ)
  find_program(BIVO_DPKG_BUILDFLAGS dpkg-buildflags)
  if(BIVO_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
          ${BIVO_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
      if(kind STREQUAL LDFLAGS)
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
      list(APPEND BIVO_DISTRO_FLAGS_USED ${flags})
    endforeach()
    list(REMOVE_DUPLICATES BIVO_DISTRO_FLAGS_USED)
    message(STATUS "Distribution flags: ${BIVO_DISTRO_FLAGS_USED}")
  endif()
endif()
