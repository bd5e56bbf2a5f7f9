# The timing library that bench/report preloads into the real game (not a benchmark program: it
# goes into a folder of its own, so the report does not take it for one).
find_package(X11 REQUIRED)
add_library(quorvane_loop_timing SHARED ${CMAKE_CURRENT_LIST_DIR}/loop_timing.cpp)
target_include_directories(quorvane_loop_timing PRIVATE ${X11_INCLUDE_DIR})
target_link_libraries(quorvane_loop_timing PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(quorvane_loop_timing PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/lib)
