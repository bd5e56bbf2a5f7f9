quorvane_test(player_test ${CMAKE_CURRENT_LIST_DIR}/player_test.cpp ${CMAKE_CURRENT_LIST_DIR}/player_attack_test.cpp
  LIBS game_core)
