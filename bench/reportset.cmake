# bench_reportset: a full report set of the large house against its trading account, per page.
add_executable(bench_reportset "${CMAKE_CURRENT_SOURCE_DIR}/reportset.cpp")
target_link_libraries(bench_reportset PRIVATE qv_app)
target_compile_definitions(bench_reportset PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_reportset qv_templates)
