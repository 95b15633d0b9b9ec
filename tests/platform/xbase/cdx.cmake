# The CDX index format: peer files, key encodings, changes, coherency, damage.
list(APPEND XBASE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cdx_test_util.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_peer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_key_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_build_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_keyindex_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_change_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_share_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_damage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdx_page_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase_cdx)
