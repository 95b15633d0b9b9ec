# Interoperability with other xBase readers, run as subprocesses:
# python3-dbf (DBF, FPT, DBT) and Perl's XBase::Index (CDX).
list(APPEND XBASE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/interop_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interop_python_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interop_perl_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase)
