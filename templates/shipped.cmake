# Settings tables shipped with the program: every <NAME>.rows of this folder (its
# records, over a structure source named in its first line) becomes
# <build>/settings/<NAME>, installed to share/quorvel/settings. The program copies
# them into the user's settings folder when missing. Included by CMakeLists.txt.
file(GLOB qv_shipped_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.rows")

add_executable(qv_make_shipped gen/make_shipped.cpp gen/template_source.cpp)
target_include_directories(qv_make_shipped PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(qv_make_shipped PRIVATE qv_tables)

set(QV_SHIPPED_DIR "${CMAKE_BINARY_DIR}/settings")
set(qv_shipped_names "")
set(qv_shipped_outputs "")
foreach(src IN LISTS qv_shipped_sources)
  get_filename_component(name "${src}" NAME)
  string(REGEX REPLACE "\\.rows$" "" table "${name}")
  list(APPEND qv_shipped_names "${name}")
  list(APPEND qv_shipped_outputs "${QV_SHIPPED_DIR}/${table}")
endforeach()

add_custom_command(
  OUTPUT ${qv_shipped_outputs}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:qv_make_shipped> "${CMAKE_CURRENT_SOURCE_DIR}" "${QV_SHIPPED_DIR}"
          ${qv_shipped_names}
  DEPENDS qv_make_shipped ${qv_shipped_sources} ${qv_template_sources}
  COMMENT "Building the shipped settings tables"
  VERBATIM)
add_custom_target(qv_shipped ALL DEPENDS ${qv_shipped_outputs})
add_dependencies(quorvel qv_shipped)

install(FILES ${qv_shipped_outputs} DESTINATION share/quorvel/settings)
