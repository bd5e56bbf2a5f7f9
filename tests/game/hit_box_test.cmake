quorvane_test(hit_box_test ${CMAKE_CURRENT_LIST_DIR}/hit_box_test.cpp ${CMAKE_CURRENT_LIST_DIR}/hit_box_reference_test.cpp
              LIBS game_core)
