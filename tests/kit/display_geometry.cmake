quorvane_test(display_geometry_test ${CMAKE_CURRENT_LIST_DIR}/display_geometry_test.cpp LIBS kit_display kit_core)
