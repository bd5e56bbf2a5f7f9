# Records through OpenAL Soft's wave-file driver, named by the test itself before its first
# OpenAL call.
quorvane_test(audio_recording_test ${CMAKE_CURRENT_LIST_DIR}/audio_recording_test.cpp LIBS kit_audio)
