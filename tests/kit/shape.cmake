quorvane_test(kit_shape_test ${CMAKE_CURRENT_LIST_DIR}/shape_test.cpp LIBS kit_core)
