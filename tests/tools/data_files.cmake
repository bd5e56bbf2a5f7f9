# Reads the data folder the build writes.
quorvane_test(data_files_test ${CMAKE_CURRENT_LIST_DIR}/data_files_test.cpp LIBS kit_core kit_audio PkgConfig::VORBIS)
add_dependencies(data_files_test quorvane_data)
