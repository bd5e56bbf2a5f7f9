quorvane_test(hit_box_test ${CMAKE_CURRENT_LIST_DIR}/hit_box_test.cpp ${CMAKE_CURRENT_LIST_DIR}/hit_box_reference_test.cpp
              LIBS game_core)
# The same tests on the box test built with plain doubles for its paired lanes, the form used
# where there is no SSE2. It links that one copy of the box test and the kit under it, not
# game_core, whose own box test would be a second definition of the same functions.
quorvane_test(hit_box_plain_lanes_test ${CMAKE_SOURCE_DIR}/game/hit_box.cpp ${CMAKE_CURRENT_LIST_DIR}/hit_box_test.cpp
              ${CMAKE_CURRENT_LIST_DIR}/hit_box_reference_test.cpp LIBS kit_core)
target_compile_definitions(hit_box_plain_lanes_test PRIVATE QUORVANE_PLAIN_LANES)
