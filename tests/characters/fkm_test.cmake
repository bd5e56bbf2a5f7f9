quorvane_test(fkm_test ${CMAKE_CURRENT_LIST_DIR}/fkm_test.cpp LIBS characters kit_core)
