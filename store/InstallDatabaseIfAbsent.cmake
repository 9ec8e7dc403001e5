# Copies TEMPLATE to TARGET only when TARGET does not exist yet.
if(NOT EXISTS "${TARGET}")
  get_filename_component(dir "${TARGET}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${TEMPLATE}" "${TARGET}.new")
  file(RENAME "${TARGET}.new" "${TARGET}")
  message(STATUS "Created ${TARGET}")
endif()
