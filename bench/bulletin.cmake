# The bulletin's speed: a synthetic full-size bulletin loaded as start-up loads it, and the browser's list switching.
add_executable(bench_bulletin ${CMAKE_CURRENT_LIST_DIR}/bench_bulletin.cpp)
set_target_properties(bench_bulletin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bench_bulletin PRIVATE quorvex_gui qvx_test_support benchmark::benchmark)
