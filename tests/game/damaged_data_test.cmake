quorvane_test(damaged_data_test ${CMAKE_CURRENT_LIST_DIR}/damaged_data_test.cpp LIBS game_core END_TO_END)
