quorvane_test(game_objects_test ${CMAKE_CURRENT_LIST_DIR}/game_objects_test.cpp LIBS game_core)
add_dependencies(game_objects_test quorvane_data)
