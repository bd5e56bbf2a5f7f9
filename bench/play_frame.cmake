quorvane_bench(play_frame_bench ${CMAKE_CURRENT_LIST_DIR}/play_frame.cpp
  ${CMAKE_SOURCE_DIR}/tests/kit/display_allocations.cpp LIBS game_core)
