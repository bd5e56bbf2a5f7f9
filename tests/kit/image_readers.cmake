quorvane_test(image_readers_test ${CMAKE_CURRENT_LIST_DIR}/image_readers_test.cpp LIBS kit_core PNG::PNG JPEG::JPEG ZLIB::ZLIB)
