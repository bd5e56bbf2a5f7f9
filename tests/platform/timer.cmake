quorvane_test(platform_timer_test ${CMAKE_CURRENT_LIST_DIR}/timer_test.cpp LIBS platform)
