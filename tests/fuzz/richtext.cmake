# The RTF reader under any input, and what it reads through the writer.
glass_fuzz(fuzz_rtf SOURCES fuzz_rtf.cpp LIBS glass_richtext)
