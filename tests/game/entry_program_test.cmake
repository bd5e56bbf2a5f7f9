# Runs the game itself under the test display, so the game must be built first.
find_package(X11 REQUIRED)
quorvane_test(entry_program_test ${CMAKE_CURRENT_LIST_DIR}/entry_program_test.cpp
  LIBS X11::X11 SERIAL END_TO_END)
add_dependencies(entry_program_test quorvane)
