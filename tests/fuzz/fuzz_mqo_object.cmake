quorvane_fuzzer(fuzz_mqo_object ${CMAKE_CURRENT_LIST_DIR}/fuzz_mqo_object.cpp kit_core)
# A small model to start from, so that a short run reaches the blocks and face lines.
file(COPY ${CMAKE_CURRENT_LIST_DIR}/fuzz_mqo_object_seed.mqo DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/corpus_fuzz_mqo_object)
quorvane_fuzz_seeds(fuzz_mqo_object .mqo)
