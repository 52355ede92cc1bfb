# cmake --install and CPack (.deb and .tar.gz). The installed program is called
# ${SLURP_PROGRAM} (slurp-slime: Debian's `slurp` is another program): its binary, data folder,
# desktop entry, icon, man page and AppStream file all carry that name. The build folder's
# binary stays build/*/slurp. Players' saves stay in the data folder they always used.
#
# A package build (scripts/package.sh):
#   cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games ...
#   cmake --build . && cpack -G "DEB;TGZ"

install(TARGETS slurp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Renamed once installed (the strip of `cmake --install --strip` has run by then).
install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/slurp\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${SLURP_PROGRAM}\")")
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${SLURP_PROGRAM})
install(FILES packaging/${SLURP_PROGRAM}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${SLURP_PROGRAM}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon is the slime itself, rendered by the game's renderer (packaging/make_icons.sh).
foreach(size 16 32 48 64 128 256 512)
  install(FILES packaging/icons/${SLURP_PROGRAM}-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${SLURP_PROGRAM}.png)
endforeach()
install(FILES ${SLURP_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Debian's documentation folder: copyright, and the changelog compressed as Debian wants it.
set(SLURP_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${SLURP_CHANGELOG_GZ}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${SLURP_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(slurp_changelog ALL DEPENDS ${SLURP_CHANGELOG_GZ})
install(FILES packaging/copyright ${SLURP_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SLURP_PROGRAM})

set(CPACK_PACKAGE_NAME ${SLURP_PROGRAM})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Slurp developers")
set(CPACK_PACKAGE_CONTACT "Slurp developers <slurp-dev@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D arcade game: a slime swallows what is smaller")
set(CPACK_PACKAGE_DESCRIPTION "Steer a slime across a floor of objects, swallow everything that is not
bigger than it, grow, and collect each level's targets before the
countdown ends. Boosters, a skin shop, eleven languages, game
controllers.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME ${SLURP_PROGRAM}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
