# Its own seeds are encoded at the start of a run into the corpus folder (see the target); the
# data set's music joins them.
quorvane_fuzzer(fuzz_ogg_stream ${CMAKE_CURRENT_LIST_DIR}/fuzz_ogg_stream.cpp kit_audio)
quorvane_fuzz_seeds(fuzz_ogg_stream .ogg)
