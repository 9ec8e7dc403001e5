# cmake -DCPACK=... -DCONFIG=... -DOUT=... -P BuildPackage.cmake
# Builds the Debian package afresh into OUT for the installed-program test.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -G DEB -B "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${status}")
endif()
