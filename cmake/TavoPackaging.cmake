# Installation in the standard places and the Debian package (cpack -G DEB).
# Translations are compiled into the binary, so the binary is all the program
# needs; the desktop entry, icon and AppStream metadata let desktops and
# software centres list it.
include(GNUInstallDirs)

set(TAVO_APP_ID "com.tavoplin.TavoPlin")
install(TARGETS tavo-plin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/${TAVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${TAVO_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/${TAVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tavo-plin")
set(CPACK_PACKAGE_VENDOR "Tavo")
set(CPACK_PACKAGE_CONTACT "Tavo <support@tavoplin.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Back office for planning the refill rounds of vending machines")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavo Plin keeps the catalogue and the register of clients, sites and machines, plans each week which operator serves which machines, records van stock and reads the refill history.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "office")
# Libraries the binary links come from dpkg-shlibdeps; what it loads at run
# time is listed by hand: the SQLite driver plugin, the icon font, the emoji
# font, and a Secret Service for the keychain.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, fonts-material-design-icons-iconfont, fonts-noto-color-emoji, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
include(CPack)
