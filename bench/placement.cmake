quorvane_bench(placement_bench ${CMAKE_CURRENT_LIST_DIR}/placement.cpp LIBS kit_core)
