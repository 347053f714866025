# bench_groups: the group reports over a large summary table against the same group over a small one.
add_executable(bench_groups "${CMAKE_CURRENT_SOURCE_DIR}/groups.cpp")
target_link_libraries(bench_groups PRIVATE qv_app)
target_compile_definitions(bench_groups PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_groups qv_templates)
