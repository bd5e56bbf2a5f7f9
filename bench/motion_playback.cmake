quorvane_bench(motion_playback_bench ${CMAKE_CURRENT_LIST_DIR}/motion_playback.cpp LIBS characters kit_core)
# The characters come from the data set the build writes.
target_compile_definitions(motion_playback_bench PRIVATE QUORVANE_DATA_FOLDER="${CMAKE_BINARY_DIR}/data")
add_dependencies(motion_playback_bench quorvane_data)
