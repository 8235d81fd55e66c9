# `make package`: build/porteno_<version>_<arch>.deb with CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME porteno)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Porteno Developers <dev@porteno.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-area puzzle: cut blocks until six colours share the board")
set(CPACK_PACKAGE_DESCRIPTION
    "ポルテノ (Porteno) is a one-player puzzle for the desktop. A board is tiled
by blocks in six colours. A left click cuts the block under the pointer in two:
a tall block is cut across, a wide one from top to bottom, and the new part
takes the next colour in a fixed rotation; a block may not be cut into its own
colour. The puzzle is solved when every colour covers one sixth of the board,
give or take a hundred-and-twentieth. A gauge beside the board shows how far
each colour is from its share, and a region counter shows how many separate
areas each colour has. The game can also be played from the keyboard. Its
texts are in Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The Debian documentation: a machine-readable copyright file and the changelog, compressed as
# Debian wants it (gzip -9n: no name, no time stamp).
install(FILES "${CMAKE_SOURCE_DIR}/data/debian/copyright" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/porteno)
find_program(GZIP gzip REQUIRED)
set(changelog_gz "${CMAKE_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT "${changelog_gz}"
  COMMAND sh -c "'${GZIP}' -9nc '${CMAKE_SOURCE_DIR}/data/debian/changelog' > '${changelog_gz}'"
  DEPENDS "${CMAKE_SOURCE_DIR}/data/debian/changelog" VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS "${changelog_gz}")
install(FILES "${changelog_gz}" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/porteno)

include(CPack)
