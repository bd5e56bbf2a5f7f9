quorvane_test(hud_layout_test ${CMAKE_CURRENT_LIST_DIR}/hud_layout_test.cpp LIBS game_core)
quorvane_test(hud_screens_test ${CMAKE_CURRENT_LIST_DIR}/hud_screens_test.cpp LIBS game_core)
quorvane_test(hud_pixels_test ${CMAKE_CURRENT_LIST_DIR}/hud_pixels_test.cpp LIBS game_core)
# Replaces the program's allocation functions to count them.
quorvane_test(hud_frame_test ${CMAKE_CURRENT_LIST_DIR}/hud_frame_test.cpp LIBS game_core)
