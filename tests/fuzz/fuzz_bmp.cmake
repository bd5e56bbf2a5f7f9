quorvane_fuzzer(fuzz_bmp ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp.cpp kit_core)
# A small 24-bit picture to start from, so that a short run reaches the pixel rows.
file(COPY ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp_seed.bmp DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/corpus_fuzz_bmp)
quorvane_fuzz_seeds(fuzz_bmp .png .bmp)
