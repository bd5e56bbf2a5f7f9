quorvane_test(motion_selection_test ${CMAKE_CURRENT_LIST_DIR}/motion_selection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp LIBS game_core)
