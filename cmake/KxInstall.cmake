# cmake --install: the programs in bin/, the files they read in share/kx-data/, the driver set-up
# in lib/kx-data/, and what a desktop needs to list the program (desktop entry, icons, metadata,
# manual pages, the polkit action of the driver set-up). The installed program finds
# share/kx-data and lib/kx-data from its own folder (KX_INSTALLED_FILES_FROM_BIN,
# KX_INSTALLED_HELPERS_FROM_BIN).

option(KX_INSTALL_UDEV_RULE "Install the udev rule that gives users access to FTDI adapters" ON)
set(KX_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING "Folder of udev rules, relative to the prefix")

# The FTDI chips of the adapters the device comes with (USB vendor 0403): FT232AM/BM/R (6001)
# and FT2232C/D (6010). The udev rule, the driver set-up, the package's scripts and the metadata
# all name these and no other device.
set(KX_FTDI_VENDOR 0403)
set(KX_FTDI_PRODUCTS 6001 6010)
set(KX_UDEV_RULE_NAME 70-kx-data-ftdi.rules)
set(KX_SETUP_RULE_NAME 71-kx-data-ftdi-setup.rules)
set(KX_FTDI_UDEV_RULES "")
set(KX_FTDI_CASE_PATTERN "")
set(KX_APPSTREAM_MODALIASES "")
foreach(product ${KX_FTDI_PRODUCTS})
  string(APPEND KX_FTDI_UDEV_RULES "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"${KX_FTDI_VENDOR}\", "
         "ATTRS{idProduct}==\"${product}\", GROUP=\"dialout\", MODE=\"0660\", TAG+=\"uaccess\"\n")
  list(APPEND KX_FTDI_CASE_PATTERN "${KX_FTDI_VENDOR}:${product}")
  string(APPEND KX_APPSTREAM_MODALIASES "    <modalias>usb:v${KX_FTDI_VENDOR}p${product}d*</modalias>\n")
endforeach()
string(STRIP "${KX_FTDI_UDEV_RULES}" KX_FTDI_UDEV_RULES)
list(JOIN KX_FTDI_CASE_PATTERN "|" KX_FTDI_CASE_PATTERN)

install(TARGETS KX_Data kxsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB KX_INSTALLED_LANGUAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/program/*.lng)
file(GLOB KX_INSTALLED_TEMPLATES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/program/*.fr3)
install(FILES ${KX_INSTALLED_LANGUAGES} ${KX_INSTALLED_TEMPLATES}
              ${PROJECT_SOURCE_DIR}/resources/program/Puste.jpg
              ${PROJECT_SOURCE_DIR}/store/schema.sql
        DESTINATION ${KX_INSTALL_FILES_DIR})

set(KX_DESKTOP_SOURCE ${PROJECT_SOURCE_DIR}/resources/desktop)

# The driver set-up: beside the program in the build folder, in lib/kx-data/ when installed, where
# the polkit action names it (pkexec runs it under that action only from that path).
configure_file(${KX_DESKTOP_SOURCE}/kx-data-driver-setup.in ${KX_PROGRAM_DIR}/kx-data-driver-setup @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)
install(PROGRAMS ${KX_PROGRAM_DIR}/kx-data-driver-setup DESTINATION ${KX_INSTALL_HELPERS_DIR})
# The action names the helper's path in the tree being installed (/usr for the package), so it
# is written at install time.
install(CODE "
  set(KX_APP_ID ${KX_APP_ID})
  set(KX_DRIVER_SETUP_PATH \"\${CMAKE_INSTALL_PREFIX}/${KX_INSTALL_HELPERS_DIR}/kx-data-driver-setup\")
  configure_file(\"${KX_DESKTOP_SOURCE}/kx-data.driver-setup.policy.in\"
                 \"${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.driver-setup.policy\" @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.driver-setup.policy
        DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/actions)

configure_file(${KX_DESKTOP_SOURCE}/kx-data.desktop.in ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.desktop @ONLY)
configure_file(${KX_DESKTOP_SOURCE}/kx-data.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Icons drawn by tools/artwork, one per hicolor size plus a scalable one.
install(DIRECTORY ${KX_DESKTOP_SOURCE}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages and the changelog compressed as Debian keeps them (gzip -9, no name or time stored).
find_program(KX_GZIP gzip REQUIRED)
set(KX_COMPRESSED_DOCS)
function(kx_compressed_doc source output)
  add_custom_command(OUTPUT ${output} COMMAND ${KX_GZIP} -9nc ${source} > ${output} DEPENDS ${source} VERBATIM)
  set(KX_COMPRESSED_DOCS ${KX_COMPRESSED_DOCS} ${output} PARENT_SCOPE)
endfunction()
foreach(page KX_Data.1 kxsim.1)
  configure_file(${KX_DESKTOP_SOURCE}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  kx_compressed_doc(${CMAKE_BINARY_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(KX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kx-data)
configure_file(${KX_DESKTOP_SOURCE}/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
kx_compressed_doc(${CMAKE_BINARY_DIR}/doc/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(kx_compressed_docs ALL DEPENDS ${KX_COMPRESSED_DOCS})
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz ${KX_DESKTOP_SOURCE}/debian/copyright DESTINATION ${KX_DOC_DIR})
install(FILES ${KX_DESKTOP_SOURCE}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kx-data)

if(KX_INSTALL_UDEV_RULE)
  configure_file(${KX_DESKTOP_SOURCE}/${KX_UDEV_RULE_NAME}.in ${CMAKE_BINARY_DIR}/desktop/${KX_UDEV_RULE_NAME} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/${KX_UDEV_RULE_NAME} DESTINATION ${KX_UDEV_RULES_DIR})
endif()
