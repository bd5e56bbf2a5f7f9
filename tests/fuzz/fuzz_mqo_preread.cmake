quorvane_fuzzer(fuzz_mqo_preread ${CMAKE_CURRENT_LIST_DIR}/fuzz_mqo_preread.cpp characters kit_core)
quorvane_fuzz_seeds(fuzz_mqo_preread .mqo)
