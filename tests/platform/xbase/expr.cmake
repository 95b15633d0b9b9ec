list(APPEND XBASE_TEST_SOURCES expr_eval_test.cpp expr_error_test.cpp)
list(APPEND XBASE_TEST_LIBS glass_xbase_expr)
