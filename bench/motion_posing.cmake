quorvane_bench(motion_posing_bench ${CMAKE_CURRENT_LIST_DIR}/motion_posing.cpp LIBS characters kit_core)
# The characters come from the data set the build writes.
target_compile_definitions(motion_posing_bench PRIVATE QUORVANE_DATA_FOLDER="${CMAKE_BINARY_DIR}/data")
add_dependencies(motion_posing_bench quorvane_data)
