# The report builder's speed: the largest demo case built into the QTextDocument sink and laid out.
add_executable(bench_report ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp)
set_target_properties(bench_report PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bench_report PRIVATE quorvex_doc benchmark::benchmark)
