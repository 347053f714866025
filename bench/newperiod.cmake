# bench_newperiod: Start New Period of the large house against one whole-house calculation.
add_executable(bench_newperiod "${CMAKE_CURRENT_SOURCE_DIR}/newperiod.cpp")
target_link_libraries(bench_newperiod PRIVATE qv_app)
target_compile_definitions(bench_newperiod PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_newperiod qv_templates)
