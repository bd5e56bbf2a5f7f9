# A plain program rather than a Google Benchmark: it paces real frames for a run of seconds.
find_package(Threads REQUIRED)
add_executable(pacing ${CMAKE_CURRENT_LIST_DIR}/pacing.cpp)
target_link_libraries(pacing PRIVATE game_core Threads::Threads)
set_target_properties(pacing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
