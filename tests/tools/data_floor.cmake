# Draws the floor of the data folder the build writes.
quorvane_test(data_floor_test ${CMAKE_CURRENT_LIST_DIR}/data_floor_test.cpp LIBS characters kit_display kit_core)
add_dependencies(data_floor_test quorvane_data)
