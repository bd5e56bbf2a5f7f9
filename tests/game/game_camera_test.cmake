quorvane_test(game_camera_test ${CMAKE_CURRENT_LIST_DIR}/game_camera_test.cpp LIBS game_core)
