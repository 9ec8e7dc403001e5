# make package: a Debian package of the installed tree (cmake/KxInstall.cmake) under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kx-data)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVAT S. A.")
set(CPACK_PACKAGE_CONTACT "KORVAT S. A. <kontakt@korvat.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop program for the KX handheld animal-measuring device")
# The long description below the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KX_Data downloads the objects (animals) and time-stamped measurement results
of a KX device over its USB serial adapter into a database of its own, lists,
marks, edits and charts them, prints reports and exports the data to
spreadsheets. Includes kxsim, a simulated KX device for trying the program
without one.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Libraries linked directly are found by dpkg-shlibdeps; the rest is loaded at run time: the
# database driver plug-in, the embedded Firebird engine, isql-fb (makes the database at first
# start) and the display plug-ins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-ibase, libfbclient2, firebird3.0-server-core, firebird3.0-utils, qt6-qpa-plugins")
# pkexec runs the driver set-up with the rights it needs when the user is not root.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-liberation, pkexec")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-wine")
# The udev rule for the adapters takes effect without a restart, and what the driver set-up wrote
# goes on purge.
set(KX_MAINTAINER_SCRIPTS)
foreach(script postinst postrm)
  configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/debian/${script}.in ${CMAKE_BINARY_DIR}/debian/${script}
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                        WORLD_EXECUTE)
  list(APPEND KX_MAINTAINER_SCRIPTS ${CMAKE_BINARY_DIR}/debian/${script})
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KX_MAINTAINER_SCRIPTS})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
