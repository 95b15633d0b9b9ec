# The report centre: its window, printing, selection lists, exports and the
# restriction of report windows.
list(APPEND REPORTS_TEST_SOURCES report_centre_test.cpp report_centre_print_test.cpp report_centre_lists_test.cpp report_data_export_test.cpp report_run_test.cpp report_centre_fixture.h)
list(APPEND REPORTS_TEST_SOURCES report_centre_restriction_test.cpp report_centre_fixture.h)
