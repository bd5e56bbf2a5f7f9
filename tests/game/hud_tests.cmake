quorvane_test(hud_layout_test ${CMAKE_CURRENT_LIST_DIR}/hud_layout_test.cpp LIBS game_core)
