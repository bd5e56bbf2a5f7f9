quorvane_bench(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup.cpp LIBS game_core PNG::PNG PkgConfig::VORBIS)
add_dependencies(startup_bench quorvane_data)
