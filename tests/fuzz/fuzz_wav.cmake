quorvane_fuzzer(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/fuzz_wav.cpp kit_audio)
