# Another xBase program (python3-dbf) writing a table: "set FILE REC FIELD VALUE"
# puts a value into record REC; "pack FILE REC" deletes that record and packs;
# "append FILE 0 FIELD VALUE" adds a record with that value.
import sys
import dbf
op, path, rec = sys.argv[1], sys.argv[2], int(sys.argv[3])
table = dbf.Table(path)
table.open(dbf.READ_WRITE)
row = table[rec - 1] if rec > 0 else None
if op == "append":
    table.append({sys.argv[4].lower(): sys.argv[5]})
elif op == "set":
    dbf.write(row, **{sys.argv[4].lower(): sys.argv[5]})
elif op == "pack":
    dbf.delete(row)
    table.pack()
table.close()
