quorvane_test(key_latch_test ${CMAKE_CURRENT_LIST_DIR}/key_latch_test.cpp LIBS game_core)
