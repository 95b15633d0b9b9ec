# The DBF and FPT readers under any input.
glass_fuzz(fuzz_dbf SOURCES fuzz_dbf.cpp LIBS glass_xbase)
glass_fuzz(fuzz_fpt SOURCES fuzz_fpt.cpp LIBS glass_xbase)
