quorvane_bench(render_frame ${CMAKE_CURRENT_LIST_DIR}/render_frame.cpp LIBS kit_display kit_core PNG::PNG X11)
