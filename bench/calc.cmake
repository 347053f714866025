# bench_calc: the whole-house calculation of a large house against one engine scan of its lines.
add_executable(bench_calc "${CMAKE_CURRENT_SOURCE_DIR}/calc.cpp")
target_link_libraries(bench_calc PRIVATE qv_app)
target_compile_definitions(bench_calc PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_calc qv_templates)
