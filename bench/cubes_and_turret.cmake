quorvane_bench(cubes_and_turret_bench ${CMAKE_CURRENT_LIST_DIR}/cubes_and_turret.cpp LIBS game_core)
# The cube pictures come from the data set the build writes.
target_compile_definitions(cubes_and_turret_bench PRIVATE QUORVANE_DATA_FOLDER="${CMAKE_BINARY_DIR}/data")
