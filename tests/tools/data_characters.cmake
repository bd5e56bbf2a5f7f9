# Reads the data folder the build writes.
quorvane_test(data_characters_test ${CMAKE_CURRENT_LIST_DIR}/data_characters_test.cpp LIBS characters kit_core datagen_core)
add_dependencies(data_characters_test quorvane_data)
