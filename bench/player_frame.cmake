quorvane_bench(player_frame_bench ${CMAKE_CURRENT_LIST_DIR}/player_frame.cpp LIBS game_core)
