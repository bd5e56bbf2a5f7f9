quorvane_bench(play_frame_bench ${CMAKE_CURRENT_LIST_DIR}/play_frame.cpp LIBS game_core)
