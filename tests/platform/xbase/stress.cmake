# Several processes on one table (fork): concurrent appends under locks and
# an appender killed mid-way.
glass_test(xbase_stress_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stress_multiprocess_test.cpp
  LIBS glass_xbase)
