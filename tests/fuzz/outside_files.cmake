# Files that come from outside the installation: the order exchange file,
# the CSV cells of the client, stock and generic imports, the shape
# generator's answer and the optimiser's read-back.
glass_fuzz(fuzz_exchange_file SOURCES fuzz_exchange_file.cpp LIBS didodevo_web)
glass_fuzz(fuzz_csv_cells SOURCES fuzz_csv_cells.cpp LIBS peldll_codetables)
glass_fuzz(fuzz_shape_file SOURCES fuzz_shape_file.cpp LIBS didodevo_orders_windows)
glass_fuzz(fuzz_optimised_file SOURCES fuzz_optimised_file.cpp LIBS didodevo_documents)
