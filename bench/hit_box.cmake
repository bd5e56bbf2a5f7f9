quorvane_bench(hit_box_bench ${CMAKE_CURRENT_LIST_DIR}/hit_box.cpp LIBS game_core)
