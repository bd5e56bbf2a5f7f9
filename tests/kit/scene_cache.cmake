quorvane_test(kit_scene_cache_test ${CMAKE_CURRENT_LIST_DIR}/scene_cache_test.cpp LIBS kit_core)
