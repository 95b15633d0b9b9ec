glass_test(xbase_expr_tests
  SOURCES expr_eval_test.cpp expr_error_test.cpp
  LIBS glass_xbase_expr)
