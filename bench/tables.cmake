# bench_tables: the table engine against python3-dbf and SQLite on records shaped
# like transaction lines. Run: bench_tables [--sizes 100000,1000000] [--python-max N]
# (python3-dbf up to 100000 records unless told; --help lists the options)
pkg_check_modules(QV_BENCH_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
add_executable(bench_tables "${CMAKE_CURRENT_SOURCE_DIR}/tables/tables_bench.cpp")
target_link_libraries(bench_tables PRIVATE qv_app PkgConfig::QV_BENCH_SQLITE)
target_compile_definitions(bench_tables PRIVATE
  QV_BENCH_PEER="${CMAKE_CURRENT_SOURCE_DIR}/tables/dbfbench.py")
