quorvane_test(audio_no_device_test ${CMAKE_CURRENT_LIST_DIR}/audio_no_device_test.cpp LIBS kit_audio)
