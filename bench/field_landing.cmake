quorvane_bench(field_landing_bench ${CMAKE_CURRENT_LIST_DIR}/field_landing.cpp LIBS game_core)
