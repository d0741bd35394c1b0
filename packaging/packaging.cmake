# Everything `cmake --install` puts under the prefix (the two programs, the desktop entry, the
# icons, the AppStream file, the man page), the window icon resource, the Debian package and its
# test. Included at the end of the top-level list, once every target exists.

set(VELANTOR_APP_ID org.velantor.Velantor)
set(VELANTOR_RELEASE_DATE 2026-12-15) # of the release PROJECT_VERSION names: metainfo, man page
set(velantor_icons ${PROJECT_SOURCE_DIR}/assets/icon)

install(TARGETS velantor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VELANTOR_BUILD_TOOLS)
  install(TARGETS velantor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The runner with the pictures, which velantor-cli runs for every command that draws.
  install(TARGETS velantor-cli-pictures RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/velantor)
  # The material window runs the velantor-cli beside it.
  install(TARGETS velantor-material RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELANTOR_APP_ID}.Material.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/velantor-material.1.in
    ${CMAKE_BINARY_DIR}/packaging/velantor-material.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/velantor-material.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELANTOR_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CMAKE_CURRENT_LIST_DIR}/${VELANTOR_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${VELANTOR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${VELANTOR_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${velantor_icons}/velantor.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(VELANTOR_ICON_SIZES 16 32 48 64 128 256)
foreach(size IN LISTS VELANTOR_ICON_SIZES)
  install(FILES ${velantor_icons}/velantor-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME velantor.png)
endforeach()

if(VELANTOR_BUILD_TOOLS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/velantor-cli.1.in
    ${CMAKE_BINARY_DIR}/packaging/velantor-cli.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/velantor-cli.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The web page as `make web` built it: velantor.html, the single file a teacher hands out, and
# beside it the same page as files for a web server (index.html).
install(FILES ${VELANTOR_WEB_DIR}/velantor.html DESTINATION ${CMAKE_INSTALL_DATADIR}/velantor/web
  OPTIONAL)
install(DIRECTORY ${VELANTOR_WEB_DIR}/site/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velantor/web
  OPTIONAL)

# The window shows the icon from the program's own resources, so it has one before (or without)
# being installed: ":/icon/velantor-256.png". Objects linked straight into the program register
# the resource without Q_INIT_RESOURCE.
add_library(velantor_icon OBJECT)
qt_add_resources(velantor_icon "icon"
  PREFIX "/icon"
  BASE ${velantor_icons}
  FILES ${velantor_icons}/velantor-256.png
)
velantor_target_defaults(velantor_icon)
target_link_libraries(velantor_icon PRIVATE Qt6::Core)
target_link_libraries(velantor PRIVATE velantor_icon)
if(VELANTOR_BUILD_TOOLS)
  target_link_libraries(velantor-material PRIVATE velantor_icon)
endif()

# The Debian package: velantor_<version>_<arch>.deb. The library dependencies (Qt, libjpeg) are
# read from the binaries by dpkg-shlibdeps; the fonts the window maps its faces to, the X11
# platform plugin (only recommended by Qt's GUI library) and Qt's German texts for the material
# window's dialogs are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velantor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velantor developers")
set(CPACK_PACKAGE_CONTACT "Velantor developers <team@velantor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulation of a drift-tube linear accelerator")
set(CPACK_PACKAGE_DESCRIPTION
  "Ten drift tubes, nine accelerating gaps and one radio-frequency generator: choose the
particle species, the voltage and the frequency, and watch a single particle or a stream of
bunches travel through the line, with the polarity of every tube and the generator voltage
drawn live. The interface is in German. velantor-cli runs the same model without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-liberation2, qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
# The accessibility bus, over which a screen reader reads the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core")
include(CPack)

if(BUILD_TESTING)
  list(JOIN VELANTOR_ICON_SIZES " " velantor_icon_sizes)
  add_test(NAME Package.DebianPackageInstallsForTheDesktop
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh
      ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${VELANTOR_APP_ID} "${velantor_icon_sizes}"
      ${VELANTOR_WEB_DIR})
  set_tests_properties(Package.DebianPackageInstallsForTheDesktop PROPERTIES
    LABELS package TIMEOUT 900) # cpack, dpkg and two validators: minutes on a busy machine
endif()
