# bench_recode: the alphabetical recode of every category of the large house against CHECKVER's full rebuild of it.
add_executable(bench_recode "${CMAKE_CURRENT_SOURCE_DIR}/recode.cpp")
target_link_libraries(bench_recode PRIVATE qv_app)
target_compile_definitions(bench_recode PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_recode qv_templates)
