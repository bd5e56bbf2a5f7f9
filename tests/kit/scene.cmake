quorvane_test(kit_scene_test
  ${CMAKE_CURRENT_LIST_DIR}/scene_placement_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_hierarchy_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_world_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_material_test.cpp
  # Counts the program's allocations through the replaced operator new.
  ${CMAKE_CURRENT_LIST_DIR}/display_allocations.cpp
  LIBS kit_core)
