# Seeds are encoded at the start of a run into an empty corpus folder (see the target).
quorvane_fuzzer(fuzz_ogg_stream ${CMAKE_CURRENT_LIST_DIR}/fuzz_ogg_stream.cpp kit_audio)
