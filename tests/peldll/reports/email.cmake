glass_test(email_send_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/email_send_test.cpp LIBS peldll_reports Qt6::Test)
glass_test(email_smtp_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/email_smtp_test.cpp LIBS peldll_reports Qt6::Test)
