# The damaged files are kept beside the test, in fixtures/.
quorvane_test(audio_damaged_streams_test ${CMAKE_CURRENT_LIST_DIR}/audio_damaged_streams_test.cpp LIBS kit_audio)
target_compile_definitions(audio_damaged_streams_test PRIVATE QUORVANE_AUDIO_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
