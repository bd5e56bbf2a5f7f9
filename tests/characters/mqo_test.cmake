quorvane_test(mqo_test ${CMAKE_CURRENT_LIST_DIR}/mqo_test.cpp LIBS characters kit_core PNG::PNG JPEG::JPEG ZLIB::ZLIB)
