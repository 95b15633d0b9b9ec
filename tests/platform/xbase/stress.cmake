# Several processes on one table (fork): concurrent appends under locks and
# an appender killed mid-way; long runs of appends and their lock list.
glass_test(xbase_stress_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/stress_multiprocess_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stress_lock_bookkeeping_test.cpp
  LIBS glass_xbase)
