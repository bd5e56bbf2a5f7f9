quorvane_test(kit_message_test ${CMAKE_CURRENT_LIST_DIR}/message_test.cpp LIBS kit_core)
