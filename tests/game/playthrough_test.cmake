# Plays the game itself under the test display, recording its sound; the game must be built
# first. The reference pictures stay in the source tree.
find_package(X11 REQUIRED)
quorvane_test(playthrough_test ${CMAKE_CURRENT_LIST_DIR}/playthrough_test.cpp
  LIBS X11::X11 kit_audio SERIAL END_TO_END)
target_compile_definitions(playthrough_test PRIVATE REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference")
add_dependencies(playthrough_test quorvane quorvane_data)

# Preloaded into the game by the stage-clear run: its clock, stepped by the test.
add_library(quorvane_lockstep_clock SHARED ${CMAKE_CURRENT_LIST_DIR}/lockstep_clock.cpp)
target_link_libraries(quorvane_lockstep_clock PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(playthrough_test PRIVATE LOCKSTEP_LIBRARY="$<TARGET_FILE:quorvane_lockstep_clock>")
add_dependencies(playthrough_test quorvane_lockstep_clock)
