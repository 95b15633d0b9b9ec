# Another xBase program (python3-dbf) keeping numbered rows with no index:
# "make FILE FIELD N..." makes a dBASE III table of FIELD N(10,0) with a row
# for each number (deleted when negative); "add FILE N" appends one more.
import sys
import dbf
op, path = sys.argv[1], sys.argv[2]
if op == "make":
    table = dbf.Table(path, sys.argv[3] + " N(10,0); NOTE C(10)", dbf_type="db3")
    numbers = sys.argv[4:]
else:
    table = dbf.Table(path)
    numbers = sys.argv[3:]
table.open(dbf.READ_WRITE)
for n in numbers:
    table.append((abs(int(n)), "other"))
    if int(n) < 0:
        dbf.delete(table[-1])
table.close()
