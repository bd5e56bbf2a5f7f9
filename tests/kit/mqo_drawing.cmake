quorvane_test(mqo_drawing_test ${CMAKE_CURRENT_LIST_DIR}/mqo_drawing_test.cpp LIBS kit_display kit_core PNG::PNG)
