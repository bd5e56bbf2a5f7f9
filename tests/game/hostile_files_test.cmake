# Watches the program's allocations through the kit tests' replaced operator new.
quorvane_test(hostile_files_test ${CMAKE_CURRENT_LIST_DIR}/hostile_files_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/kit/display_allocations.cpp LIBS game_core PNG::PNG JPEG::JPEG)
target_compile_definitions(hostile_files_test PRIVATE QUORVANE_AUDIO_FIXTURES="${CMAKE_SOURCE_DIR}/tests/kit/fixtures")
