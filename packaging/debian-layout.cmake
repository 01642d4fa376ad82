# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files it is about to package: the Debian package
# is a game, so its programs go to /usr/games as Debian keeps games, while cmake --install keeps
# CMAKE_INSTALL_BINDIR (bin/ on the PATH of a ~/.local or /usr/local install). The installed game
# finds its resources the same way from either folder (../share/bivo-tents).
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(EXISTS "${root}/bin")
  file(MAKE_DIRECTORY "${root}/games")
  file(GLOB programs "${root}/bin/*")
  foreach(program ${programs})
    get_filename_component(name "${program}" NAME)
    file(RENAME "${program}" "${root}/games/${name}")
  endforeach()
  file(REMOVE_RECURSE "${root}/bin")
endif()
