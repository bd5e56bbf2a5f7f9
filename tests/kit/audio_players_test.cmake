quorvane_test(audio_players_test ${CMAKE_CURRENT_LIST_DIR}/audio_players_test.cpp LIBS kit_audio)
