glass_fuzz(fuzz_expr SOURCES fuzz_expr.cpp LIBS glass_xbase_expr)
