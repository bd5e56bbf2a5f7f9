quorvane_bench(hud_compose_bench ${CMAKE_CURRENT_LIST_DIR}/hud_compose.cpp LIBS game_core)
