# The CDX reader (and a change on what it read) under any input.
glass_fuzz(fuzz_cdx SOURCES fuzz_cdx.cpp LIBS glass_xbase_cdx)
