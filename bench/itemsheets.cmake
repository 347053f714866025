# bench_itemsheets: the item sheets of the large house against its trading account, per page.
add_executable(bench_itemsheets "${CMAKE_CURRENT_SOURCE_DIR}/itemsheets.cpp")
target_link_libraries(bench_itemsheets PRIVATE qv_app)
target_compile_definitions(bench_itemsheets PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_itemsheets qv_templates)
