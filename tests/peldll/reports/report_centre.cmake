# The report centre: its window, printing, selection lists, exports and the
# restriction of report windows.
glass_test(report_centre_test
  SOURCES report_centre_test.cpp report_centre_print_test.cpp report_centre_lists_test.cpp
          report_data_export_test.cpp report_run_test.cpp report_centre_fixture.h
  LIBS peldll_reports Qt6::Test)
set_target_properties(report_centre_test PROPERTIES AUTOMOC ON)
glass_test(report_centre_restriction_test
  SOURCES report_centre_restriction_test.cpp report_centre_fixture.h
  LIBS peldll_reports Qt6::Test)
