# The layout registry windows and the report security page.
list(APPEND REPORTS_TEST_SOURCES report_layout_list_test.cpp)
list(APPEND REPORTS_TEST_SOURCES report_layout_dialog_test.cpp)
list(APPEND REPORTS_TEST_SOURCES report_security_test.cpp)
