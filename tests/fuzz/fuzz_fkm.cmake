quorvane_fuzzer(fuzz_fkm ${CMAKE_CURRENT_LIST_DIR}/fuzz_fkm.cpp characters kit_core)
# Seeds: one small motion of each version.
file(COPY ${CMAKE_CURRENT_LIST_DIR}/fuzz_fkm_seeds/ DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/corpus_fuzz_fkm)
quorvane_fuzz_seeds(fuzz_fkm .fkm)
