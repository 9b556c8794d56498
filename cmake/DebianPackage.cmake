# The Debian package of the game: what `cmake --install` puts under /usr, as
# brambleton-golf_VERSION_ARCH.deb in the build folder. Its runtime
# dependencies are the packages of the libraries the program links, as
# dpkg-shlibdeps finds them (Debian packages dpkg-dev and file).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brambleton-golf)
set(CPACK_PACKAGE_VENDOR "The Brambleton team")
set(CPACK_PACKAGE_CONTACT "The Brambleton team" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D golf game on three 18-hole courses")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A single-player 3D golf game for the desktop:
three 18-hole courses, eleven clubs, a swing meter, wind, water and
out-of-bounds, an overhead map of every hole, scorecards and a table of
the best rounds. Everything is drawn in software.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
