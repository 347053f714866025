# bench_reports: the FYTD barrelage report of the large house against one whole-house calculation.
add_executable(bench_reports "${CMAKE_CURRENT_SOURCE_DIR}/reports.cpp")
target_link_libraries(bench_reports PRIVATE qv_app)
target_compile_definitions(bench_reports PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_reports qv_templates)
