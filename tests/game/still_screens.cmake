quorvane_test(still_screens_test ${CMAKE_CURRENT_LIST_DIR}/still_screens_test.cpp LIBS game_core X11 END_TO_END)
add_dependencies(still_screens_test quorvane_data)
