quorvane_test(kit_math_test
  ${CMAKE_CURRENT_LIST_DIR}/math_vector_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/math_quaternion_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/math_matrix_color_test.cpp
  LIBS kit_core)
