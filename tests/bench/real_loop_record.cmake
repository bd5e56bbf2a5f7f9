# The report's reading of the real loop's timing record, on records the test makes itself.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME real_loop_record_test
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/real_loop_record_test.py)
set_tests_properties(real_loop_record_test PROPERTIES LABELS unit)
