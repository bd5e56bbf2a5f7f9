quorvane_test(wall_volley_test ${CMAKE_CURRENT_LIST_DIR}/wall_volley_test.cpp LIBS game_core)
