#!/usr/bin/python3
"""The DBF peer of the interoperability tests, driven by python3-dbf.

  interop_dbf_dump.py dump TABLE         prints TABLE in the canonical form
  interop_dbf_dump.py write TABLE TYPE   writes a sample table (TYPE db3, fp
                                         or vfp) with memos, then dumps it

Canonical form (the C++ side prints the same from our engine):
  fields<TAB>NAME:C:20:0<TAB>CODE:N:6:0 ...    widths only for C and N
  <recno><TAB><'*' or '-'><TAB>value<TAB>...   one line per record
Values: C and M as the text (C padded to its width), N with its decimals
or empty when blank, D as YYYYMMDD or empty, L as T or F (blank is F).
Bytes outside printable ASCII, and the backslash, are written as \\xHH of
their UTF-8 encoding. A table whose code page byte is 0 is read as
Windows-1252, the engine's default.
"""
import datetime
import random
import sys

import dbf


def esc(text):
    out = []
    for ch in text:
        if 32 <= ord(ch) < 127 and ch != '\\':
            out.append(ch)
        else:
            out.extend('\\x%02x' % b for b in ch.encode('utf-8'))
    return ''.join(out)


def open_table(path):
    with open(path, 'rb') as f:
        head = f.read(32)
    if head[29] == 0:
        table = dbf.Table(path, codepage='cp1252')
    else:
        table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    return table


def value_text(kind, decimals, value):
    if kind in 'CM':
        return esc(value if value is not None else '')
    if kind == 'N':
        return '' if value is None else '%.*f' % (decimals, float(value))
    if kind == 'D':
        return '' if value is None else value.strftime('%Y%m%d')
    if kind == 'L':
        return 'T' if value else 'F'
    raise SystemExit('field type %s not handled' % kind)


def dump(path):
    table = open_table(path)
    layout = []
    head = ['fields']
    for name in table.field_names:
        info = table.field_info(name)
        kind = chr(info[0])
        layout.append((name, kind, info[2]))
        if kind in 'CN':
            head.append('%s:%s:%d:%d' % (name.upper(), kind, info[1], info[2]))
        else:
            head.append('%s:%s' % (name.upper(), kind))
    lines = ['\t'.join(head)]
    for number, record in enumerate(table, start=1):
        cells = [str(number), '*' if dbf.is_deleted(record) else '-']
        cells.extend(value_text(kind, decimals, record[name]) for name, kind, decimals in layout)
        lines.append('\t'.join(cells))
    table.close()
    sys.stdout.write('\n'.join(lines) + '\n')


# Letters of Windows-1252 beyond ASCII, so the bytes above 127 travel too.
ACCENTED = 'äöüßéèçñøåÆØÉÜ€'


def sample_text(rng, length):
    alphabet = 'abcdefghijklmnopqrstuvwxyz ' + ACCENTED
    return ''.join(rng.choice(alphabet) for _ in range(length))


def sample_memo(rng, row):
    shape = row % 5
    if shape == 0:
        return ''
    if shape == 1:
        return 'row %d' % row
    # Several lines with CR LF, some of them longer than a block.
    lines = [sample_text(rng, rng.randint(0, 300)) for _ in range(rng.randint(1, 8))]
    return ('row %d\r\n' % row) + '\r\n'.join(lines) + ('\r\n' if shape == 3 else '')


def write(path, kind):
    rng = random.Random(20240229)
    table = dbf.Table(path, 'name C(20); city C(15); code N(6,0); bal N(12,2); dat D; flag L; notes M',
                      dbf_type=kind, codepage='cp1252')
    table.open(dbf.READ_WRITE)
    for row in range(1, 61):
        if row % 11 == 0:
            table.append({'name': 'blank %d' % row})  # every other field left blank
            continue
        table.append((
            sample_text(rng, rng.randint(0, 20)),
            rng.choice(['Zürich', 'Malmö', 'Genève', 'Köln', 'Aarhus', '']),
            rng.randint(-99999, 999999),
            rng.randint(-99999999, 999999999) / 100.0,
            datetime.date(1990, 1, 1) + datetime.timedelta(days=rng.randint(0, 15000)),
            rng.random() < 0.5,
            sample_memo(rng, row),
        ))
    for row in (3, 17, 42):
        dbf.delete(table[row - 1])
    table.close()
    dump(path)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == 'dump':
        dump(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == 'write':
        write(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main()
