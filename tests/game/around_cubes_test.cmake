quorvane_test(around_cubes_test ${CMAKE_CURRENT_LIST_DIR}/around_cubes_test.cpp LIBS game_core)
