# bench_backup: the job backup and restore of a 20-bar, 2,000-product house
# against zip and unzip of the same files at the same level; the history rebuilt
# from twelve archives and the File Recovery of the house against zip -r; the
# backup with its upload to a loopback FTPS server and the cellar-ledger import.
# Run: bench_backup [--rounds N] (--help lists the options)
add_executable(bench_backup "${CMAKE_CURRENT_SOURCE_DIR}/backup/backup_bench.cpp")
# The loopback FTP server of the tests (python3-pyftpdlib) takes the upload.
find_package(GTest REQUIRED)
target_link_libraries(bench_backup PRIVATE qv_app GTest::gtest)
target_compile_definitions(bench_backup PRIVATE QV_TEMPLATES_DIR="${CMAKE_BINARY_DIR}/templates/")
add_dependencies(bench_backup qv_templates)
