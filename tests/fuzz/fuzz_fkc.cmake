quorvane_fuzzer(fuzz_fkc ${CMAKE_CURRENT_LIST_DIR}/fuzz_fkc.cpp characters kit_core)
quorvane_fuzz_seeds(fuzz_fkc .fkc)
