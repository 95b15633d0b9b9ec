list(APPEND REPORTS_TEST_SOURCES letter_templates_test.cpp)
list(APPEND REPORTS_TEST_SOURCES letter_print_test.cpp)
list(APPEND REPORTS_TEST_SOURCES letter_pages_test.cpp)
