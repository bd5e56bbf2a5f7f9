quorvane_bench(mqo_read_bench ${CMAKE_CURRENT_LIST_DIR}/mqo_read.cpp LIBS kit_core)
