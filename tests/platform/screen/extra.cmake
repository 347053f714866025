# The terminal test drives a small program on the real terminal device inside tmux.
add_executable(screen_probe "${CMAKE_CURRENT_SOURCE_DIR}/platform/screen/probe.cc")
target_link_libraries(screen_probe PRIVATE qv_app)
add_dependencies(${target} screen_probe)
target_compile_definitions(${target} PRIVATE QV_SCREEN_PROBE="$<TARGET_FILE:screen_probe>")
