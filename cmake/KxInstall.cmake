# cmake --install: the programs in bin/, the files they read in share/kx-data/, and what a
# desktop needs to list the program (desktop entry, icons, metadata, manual pages). The
# installed program finds share/kx-data from its own folder (KX_INSTALLED_FILES_FROM_BIN).

option(KX_INSTALL_UDEV_RULE "Install the udev rule that gives users access to FTDI adapters" ON)
set(KX_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING "Folder of udev rules, relative to the prefix")

install(TARGETS KX_Data kxsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB KX_INSTALLED_LANGUAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/program/*.lng)
file(GLOB KX_INSTALLED_TEMPLATES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/program/*.fr3)
install(FILES ${KX_INSTALLED_LANGUAGES} ${KX_INSTALLED_TEMPLATES}
              ${PROJECT_SOURCE_DIR}/resources/program/Puste.jpg
              ${PROJECT_SOURCE_DIR}/store/schema.sql
        DESTINATION ${KX_INSTALL_FILES_DIR})
# The bridge driver set-up keeps the installer's file name: the program starts it by that name.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/resources/program/CDM21228_Setup.exe DESTINATION ${KX_INSTALL_FILES_DIR})

set(KX_DESKTOP_SOURCE ${PROJECT_SOURCE_DIR}/resources/desktop)
configure_file(${KX_DESKTOP_SOURCE}/kx-data.desktop.in ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.desktop @ONLY)
configure_file(${KX_DESKTOP_SOURCE}/kx-data.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Icons drawn by tools/artwork, one per hicolor size plus a scalable one.
install(DIRECTORY ${KX_DESKTOP_SOURCE}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
foreach(page KX_Data.1 kxsim.1)
  configure_file(${KX_DESKTOP_SOURCE}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
if(KX_INSTALL_UDEV_RULE)
  install(FILES ${KX_DESKTOP_SOURCE}/70-kx-data-ftdi.rules DESTINATION ${KX_UDEV_RULES_DIR})
endif()
