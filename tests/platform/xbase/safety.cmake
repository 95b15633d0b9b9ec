# A table under trouble: another engine allocating memo blocks, damaged memo
# headers, writers stopped half-way or killed, a full index, a removed
# folder; readers walking while others write.
glass_test(xbase_safety_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/table_safety_test.cpp
  LIBS glass_xbase)
glass_test(xbase_concurrency_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/stress_walk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stress_kill_test.cpp
  LIBS glass_xbase)
