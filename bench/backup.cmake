# bench_backup: the job backup and restore of a 20-bar, 2,000-product house
# against zip and unzip of the same files at the same level; the history rebuilt
# from twelve archives and the File Recovery of the house against zip -r. Run: bench_backup
# [--rounds N] (--help lists the options)
add_executable(bench_backup "${CMAKE_CURRENT_SOURCE_DIR}/backup/backup_bench.cpp")
target_link_libraries(bench_backup PRIVATE qv_app)
target_compile_definitions(bench_backup PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_backup qv_templates)
