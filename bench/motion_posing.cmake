quorvane_bench(motion_posing_bench ${CMAKE_CURRENT_LIST_DIR}/motion_posing.cpp LIBS characters kit_core)
