quorvane_test(frame_limiter_test ${CMAKE_CURRENT_LIST_DIR}/frame_limiter_test.cpp LIBS game_core)
