"""Reads tables the table library made with another xBase reader and
prints, per table, its field names and the values of each record."""
import sys

import dbf

for path in sys.argv[1:]:
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    print(path.rsplit("/", 1)[-1], ",".join(t.field_names).upper(), len(t))
    t.close()
