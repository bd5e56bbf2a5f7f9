quorvane_test(soak_test ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/kit/display_allocations.cpp LIBS game_core END_TO_END)
