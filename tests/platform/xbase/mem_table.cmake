list(APPEND XBASE_TEST_SOURCES mem_table_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase)
