# The information dialog TInfoForm (app/UnInfo), included from app/lang/CMakeLists.txt.
add_library(kx_info STATIC ${CMAKE_CURRENT_LIST_DIR}/UnInfo.cpp)
target_include_directories(kx_info PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kx_info PUBLIC kx_widgets Qt6::Widgets)
