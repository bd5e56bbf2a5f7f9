quorvane_test(display_still_frames_test ${CMAKE_CURRENT_LIST_DIR}/display_still_frames_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_allocations.cpp LIBS kit_display kit_core X11)
