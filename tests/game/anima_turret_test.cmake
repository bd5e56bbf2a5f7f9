quorvane_test(anima_turret_test ${CMAKE_CURRENT_LIST_DIR}/anima_turret_test.cpp LIBS game_core)
