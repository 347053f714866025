# bench_calc: the whole-house calculation of a large house.
add_executable(bench_calc "${CMAKE_CURRENT_SOURCE_DIR}/calc.cpp")
target_link_libraries(bench_calc PRIVATE qv_app benchmark::benchmark)
