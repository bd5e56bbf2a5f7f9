quorvane_test(track_test ${CMAKE_CURRENT_LIST_DIR}/track_test.cpp LIBS characters kit_core)
