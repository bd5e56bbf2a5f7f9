quorvane_bench(character_load_bench ${CMAKE_CURRENT_LIST_DIR}/character_load.cpp LIBS characters kit_core)
