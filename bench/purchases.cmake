# bench_purchases: posting delivery notes and the cellar ledger in large houses,
# each against the whole-house calculation. Run: bench_purchases [--repeat N]
# (--help lists the options)
add_executable(bench_purchases "${CMAKE_CURRENT_SOURCE_DIR}/purchases.cpp")
target_link_libraries(bench_purchases PRIVATE qv_app)
target_compile_definitions(bench_purchases PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_purchases qv_templates)
