# A table under trouble: another engine allocating memo blocks, damaged memo
# headers, writers stopped half-way or killed, a full index, a removed
# folder; readers walking while others write.
list(APPEND XBASE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/table_safety_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_pack_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase)
list(APPEND XBASE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/stress_walk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stress_kill_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase)
