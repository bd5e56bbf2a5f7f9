# Reads the data folder the build writes.
quorvane_test(datagen_test ${CMAKE_CURRENT_LIST_DIR}/datagen_test.cpp LIBS datagen_core kit_core)
add_dependencies(datagen_test quorvane_data)
