glass_test(letter_templates_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/letter_templates_test.cpp
           LIBS peldll_reports Qt6::Test)
glass_test(letter_print_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/letter_print_test.cpp LIBS peldll_reports Qt6::Test)
glass_test(letter_pages_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/letter_pages_test.cpp LIBS peldll_reports Qt6::Test)
