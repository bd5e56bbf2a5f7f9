quorvane_test(sound_set_test ${CMAKE_CURRENT_LIST_DIR}/sound_set_test.cpp LIBS game_core)
