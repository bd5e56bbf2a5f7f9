quorvane_test(play_timer_test ${CMAKE_CURRENT_LIST_DIR}/play_timer_test.cpp LIBS game_core)
