quorvane_test(mqo_reader_test ${CMAKE_CURRENT_LIST_DIR}/mqo_reader_test.cpp LIBS kit_core)
