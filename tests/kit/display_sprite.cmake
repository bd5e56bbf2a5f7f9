quorvane_test(display_sprite_test ${CMAKE_CURRENT_LIST_DIR}/display_sprite_test.cpp LIBS kit_display kit_core)
