quorvane_test(fkc_test ${CMAKE_CURRENT_LIST_DIR}/fkc_test.cpp LIBS characters kit_core PNG::PNG JPEG::JPEG ZLIB::ZLIB)
