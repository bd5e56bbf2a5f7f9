# Runs the game itself under the test display, so the game must be built first.
find_package(X11 REQUIRED)
quorvane_test(entry_program_test ${CMAKE_CURRENT_LIST_DIR}/entry_program_test.cpp
  LIBS X11::X11 SERIAL END_TO_END)
add_dependencies(entry_program_test quorvane)

# Preloaded into the game by the first-frame test: it looks at the frames from inside.
find_package(OpenGL REQUIRED)
add_library(quorvane_frame_watch SHARED ${CMAKE_CURRENT_LIST_DIR}/frame_watch.cpp)
target_link_libraries(quorvane_frame_watch PRIVATE OpenGL::GL ${CMAKE_DL_LIBS})
target_compile_definitions(entry_program_test PRIVATE FRAME_WATCH_LIBRARY="$<TARGET_FILE:quorvane_frame_watch>")
add_dependencies(entry_program_test quorvane_frame_watch)
