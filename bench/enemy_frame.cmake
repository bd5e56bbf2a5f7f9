quorvane_bench(enemy_frame_bench ${CMAKE_CURRENT_LIST_DIR}/enemy_frame.cpp LIBS game_core)
