quorvane_test(playback_test ${CMAKE_CURRENT_LIST_DIR}/playback_test.cpp LIBS characters kit_core)
