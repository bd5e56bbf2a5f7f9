quorvane_test(hud_layout_test ${CMAKE_CURRENT_LIST_DIR}/hud_layout_test.cpp LIBS game_core)
quorvane_test(hud_screens_test ${CMAKE_CURRENT_LIST_DIR}/hud_screens_test.cpp LIBS game_core)
quorvane_test(hud_pixels_test ${CMAKE_CURRENT_LIST_DIR}/hud_pixels_test.cpp LIBS game_core)
# Counts the program's allocations through the kit tests' replaced operator new.
quorvane_test(hud_frame_test ${CMAKE_CURRENT_LIST_DIR}/hud_frame_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/kit/display_allocations.cpp LIBS game_core)
# Draws the display from the data folder the build writes.
quorvane_test(hud_data_test ${CMAKE_CURRENT_LIST_DIR}/hud_data_test.cpp LIBS game_core)
add_dependencies(hud_data_test quorvane_data)
