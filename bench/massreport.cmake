# bench_massreport: a combined mass run of 20 houses against their sets printed house by house.
add_executable(bench_massreport "${CMAKE_CURRENT_SOURCE_DIR}/massreport.cpp")
target_link_libraries(bench_massreport PRIVATE qv_app)
target_compile_definitions(bench_massreport PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_massreport qv_templates)
