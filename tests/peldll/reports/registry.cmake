# The layout registry windows and the report security page.
glass_test(report_layout_list_test SOURCES report_layout_list_test.cpp LIBS peldll_reports Qt6::Test)
glass_test(report_layout_dialog_test SOURCES report_layout_dialog_test.cpp LIBS peldll_reports Qt6::Test)
glass_test(report_security_test SOURCES report_security_test.cpp LIBS peldll_reports Qt6::Test)
