quorvane_test(field_test ${CMAKE_CURRENT_LIST_DIR}/field_test.cpp LIBS game_core)
