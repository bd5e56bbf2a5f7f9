quorvane_bench(still_frames_bench ${CMAKE_CURRENT_LIST_DIR}/still_frames.cpp LIBS game_core)
add_dependencies(still_frames_bench quorvane_data)
