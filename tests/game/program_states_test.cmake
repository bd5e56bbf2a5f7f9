# Runs the game itself under the test display, so the game must be built first.
find_package(X11 REQUIRED)
quorvane_test(program_states_test ${CMAKE_CURRENT_LIST_DIR}/program_states_test.cpp
  LIBS X11::X11 END_TO_END)
add_dependencies(program_states_test quorvane quorvane_data)
