# The Debian package: `scripts/package` runs cpack on a build folder. Library dependencies come
# from dpkg-shlibdeps, with the Chinese texts of Qt's own dialogs and buttons (取消, not Cancel),
# which no library links; the fonts the window asks for are recommended, since Qt falls back to
# another family without them, as is Wayland support.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wenlocke)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Wenlocke developers")
set(CPACK_PACKAGE_CONTACT "Wenlocke developers <developers@wenlocke.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-arphic-uming, fonts-liberation2, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The first line of the extended description is the summary above; CPack adds it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The note-taking editor saves a snapshot of every notebook every few minutes.
Wenlocke lists the groups, notebooks and saved snapshots of a data folder and
opens a snapshot read-only in a formatted view, to select, copy or save it as
RTF, plain text or RVF again. wenlocke-cli runs the same code without a
window.")
include(CPack)
