quorvane_bench(motion_playback_bench ${CMAKE_CURRENT_LIST_DIR}/motion_playback.cpp LIBS characters kit_core)
