# The compiler and linker flags Debian builds its packages with, as dpkg-buildflags gives them,
# with every hardening feature a package can ask for: the stack protector, _FORTIFY_SOURCE (from
# CPPFLAGS, which CMake does not read by itself), format-string checks, and relro with bindnow
# (-z now), so that the dynamic linker's tables are read-only once the program runs.
# scripts/install.sh turns it on for the Release build it packs; development builds keep their
# own flags. The usual DEB_*FLAGS_APPEND variables of the environment still apply.
option(QUORAVEL_DEBIAN_BUILDFLAGS "Add dpkg-buildflags' hardened flags, as for a Debian package" OFF)

if(QUORAVEL_DEBIAN_BUILDFLAGS)
  find_program(QUORAVEL_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, so that -ffile-prefix-map writes paths relative to it.
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${QUORAVEL_DPKG_BUILDFLAGS}" --get ${kind}
      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
      OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
  message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} | ${debian_LDFLAGS}")
endif()
