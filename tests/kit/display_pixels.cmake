quorvane_test(display_pixels_test ${CMAKE_CURRENT_LIST_DIR}/display_pixels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_allocations.cpp LIBS kit_display kit_core)
