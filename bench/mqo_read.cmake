quorvane_bench(mqo_read_bench ${CMAKE_CURRENT_LIST_DIR}/mqo_read.cpp LIBS kit_core)
# The peer reader (assimp, from Debian) is used by this benchmark only; without it only our
# reader is measured.
find_package(assimp QUIET)
if(TARGET assimp::assimp)
  target_link_libraries(mqo_read_bench PRIVATE assimp::assimp)
  target_compile_definitions(mqo_read_bench PRIVATE QUORVANE_BENCH_ASSIMP)
endif()
