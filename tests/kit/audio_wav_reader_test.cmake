quorvane_test(audio_wav_reader_test ${CMAKE_CURRENT_LIST_DIR}/audio_wav_reader_test.cpp LIBS kit_audio)
