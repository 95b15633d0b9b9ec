# The table engine's own tests: DBF/FPT files, the Table object, locks,
# coherency between objects and processes, bulk commands, orders.
list(APPEND XBASE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/table_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_peer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_nav_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_lock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_coherency_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_damage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_bulk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/delimited_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_path_resolve_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_peer_order_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_order_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_tag_texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_filter_rows_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_filter_lazy_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/change_log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/table_tear_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/read_failure_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase)
