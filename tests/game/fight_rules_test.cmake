quorvane_test(fight_rules_test ${CMAKE_CURRENT_LIST_DIR}/fight_rules_test.cpp LIBS game_core)
