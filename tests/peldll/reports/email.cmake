list(APPEND REPORTS_TEST_SOURCES email_send_test.cpp)
list(APPEND REPORTS_TEST_SOURCES email_smtp_test.cpp)
