# The array list window: a report-centre window over rows of its own.
list(APPEND REPORTS_TEST_SOURCES array_list_test.cpp report_centre_fixture.h)
