# The editing and deletion commands of the two lists with their dialogs (text editor and
# deletion confirmation). Included from lists/CMakeLists.txt.
add_library(kx_edit STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TextLimits.cpp ${CMAKE_CURRENT_LIST_DIR}/TextLimits.h
  ${CMAKE_CURRENT_LIST_DIR}/ListDataChanges.cpp ${CMAKE_CURRENT_LIST_DIR}/ListDataChanges.h
  ${CMAKE_CURRENT_LIST_DIR}/TextEditDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/TextEditDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/DeleteConfirmationDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/DeleteConfirmationDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/DatesMarkingRun.cpp ${CMAKE_CURRENT_LIST_DIR}/DatesMarkingRun.h
  ${CMAKE_CURRENT_LIST_DIR}/EditingCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/EditingCommands.h)
target_include_directories(kx_edit PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kx_edit PUBLIC kx_store kx_widgets Qt6::Widgets)
