quorvane_test(kit_math_axes_test ${CMAKE_CURRENT_LIST_DIR}/math_axes_test.cpp LIBS kit_core)
