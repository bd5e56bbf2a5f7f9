quorvane_fuzzer(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/fuzz_wav.cpp kit_audio)
quorvane_fuzz_seeds(fuzz_wav .wav)
