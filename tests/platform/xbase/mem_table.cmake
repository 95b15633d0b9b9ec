glass_test(xbase_mem_table_tests
  SOURCES mem_table_test.cpp
  LIBS glass_xbase)
