# Opens real alert boxes on the test display.
quorvane_test(entry_user_message_test ${CMAKE_CURRENT_LIST_DIR}/entry_user_message_test.cpp
  LIBS game_core SERIAL)
