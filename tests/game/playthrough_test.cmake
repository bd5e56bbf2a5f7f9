# Plays the game itself under the test display, recording its sound; the game must be built
# first. The reference pictures stay in the source tree.
find_package(X11 REQUIRED)
quorvane_test(playthrough_test ${CMAKE_CURRENT_LIST_DIR}/playthrough_test.cpp
  LIBS X11::X11 kit_audio SERIAL)
target_compile_definitions(playthrough_test PRIVATE REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference")
add_dependencies(playthrough_test quorvane quorvane_data)
