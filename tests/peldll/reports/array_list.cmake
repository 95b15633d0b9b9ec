# The array list window: a report-centre window over rows of its own.
glass_test(array_list_test
  SOURCES array_list_test.cpp report_centre_fixture.h
  LIBS peldll_reports Qt6::Test)
set_target_properties(array_list_test PROPERTIES AUTOMOC ON)
