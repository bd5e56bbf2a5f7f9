quorvane_test(rock_king_test ${CMAKE_CURRENT_LIST_DIR}/rock_king_test.cpp LIBS game_core)
