quorvane_test(model_test ${CMAKE_CURRENT_LIST_DIR}/model_test.cpp LIBS characters kit_core PNG::PNG JPEG::JPEG ZLIB::ZLIB)
