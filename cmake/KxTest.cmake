# The embedded database engine keeps its lock files in one folder per machine; tests use a folder
# of this build's own, so a stray program elsewhere on the machine cannot hold them up.
set(KX_TEST_FIREBIRD_LOCK ${CMAKE_BINARY_DIR}/firebird-lock)
file(MAKE_DIRECTORY ${KX_TEST_FIREBIRD_LOCK})

# The tests' own Firebird server, started once per ctest run by the fixture in tests/ and used by
# the tests added with FIREBIRD_SERVER; its port and password are in ${KX_TEST_SERVER_DIR}/server.env.
set(KX_TEST_SERVER_DIR ${CMAKE_BINARY_DIR}/test-server)

# kx_add_test(NAME name SOURCES files... LIBS libs... [ON_X_SERVER [SCREEN WxHxD]] [FIREBIRD_SERVER])
# One QtTest executable per call, registered with CTest, offscreen and with a fixed locale.
# ON_X_SERVER runs it under xvfb-run (on a SCREEN of 1280x1024x24 unless given), for tests that
# use a real X server;
# FIREBIRD_SERVER makes it wait for the tests' Firebird server.
function(kx_add_test)
  cmake_parse_arguments(T "ON_X_SERVER;FIREBIRD_SERVER" "NAME;TIMEOUT;SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    KX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KX_PROGRAM_DIR="${KX_PROGRAM_DIR}"
    KX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(T_ON_X_SERVER)
    if(NOT T_SCREEN)
      set(T_SCREEN 1280x1024x24)
    endif()
    add_test(NAME ${T_NAME}
      COMMAND xvfb-run -a -s "-screen 0 ${T_SCREEN}" $<TARGET_FILE:${T_NAME}>)
    # Two xvfb-run started at once can pick the same display number: one X test at a time.
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK x_server)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;FIREBIRD_LOCK=${KX_TEST_FIREBIRD_LOCK}")
  if(T_FIREBIRD_SERVER)
    set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED firebird_server)
  endif()
endfunction()

# kx_run_test_in_warsaw(name [arguments...])
# Registers a test made by kx_add_test a second time, as name_warsaw, in a time zone with
# daylight saving time: the device's wall-clock times must come out as sent in every zone.
function(kx_run_test_in_warsaw NAME)
  add_test(NAME ${NAME}_warsaw COMMAND ${NAME} ${ARGN})
  get_test_property(${NAME} TIMEOUT timeout)
  set_tests_properties(${NAME}_warsaw PROPERTIES
    TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;FIREBIRD_LOCK=${KX_TEST_FIREBIRD_LOCK};TZ=Europe/Warsaw")
endfunction()
