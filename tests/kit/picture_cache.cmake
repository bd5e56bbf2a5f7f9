quorvane_test(picture_cache_test ${CMAKE_CURRENT_LIST_DIR}/picture_cache_test.cpp LIBS kit_core PNG::PNG JPEG::JPEG)
