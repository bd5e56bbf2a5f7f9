quorvane_test(display_keys_test ${CMAKE_CURRENT_LIST_DIR}/display_keys_test.cpp LIBS kit_display kit_core SERIAL)
