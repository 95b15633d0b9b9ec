# Several processes on one table (fork): concurrent appends under locks and
# an appender killed mid-way; long runs of appends and their lock list.
list(APPEND XBASE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/stress_multiprocess_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stress_lock_bookkeeping_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase)
