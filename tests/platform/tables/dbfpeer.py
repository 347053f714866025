#!/usr/bin/python3
"""Independent peer of the table engine's tests.

  dbfpeer.py dump TABLE        every record through python3-dbf, one line each:
                               mark|FIELD=value|... (C right-trimmed, N as %.4f,
                               L as T/F, D as yyyymmdd or blank; text as cp1252 hex
                               when it is not plain ASCII)
  dbfpeer.py write TABLE       writes the table that PeerWritesWeRead expects
  dbfpeer.py ntx INDEX         walks an NTX file on its own (this reader shares no
                               code with the engine): header line, then recno|key
                               in key order
  dbfpeer.py shape INDEX       "balanced" when every leaf lies at one depth and
                               every page but the root holds at least half its
                               maximum of keys; else what is wrong
"""
import datetime
import struct
import sys


def text(value):
    if isinstance(value, bytes):
        value = value.decode('cp1252')
    raw = value.rstrip(' ')
    try:
        raw.encode('ascii')
        return raw
    except UnicodeEncodeError:
        return 'hex:' + raw.encode('cp1252').hex()


def dump(path):
    import dbf
    table = dbf.Table(path, codepage='cp1252')
    table.open(dbf.READ_ONLY)
    names = table.field_names
    for rec in table:
        parts = ['*' if dbf.is_deleted(rec) else ' ']
        for name in names:
            kind = table.field_info(name).field_type
            value = rec[name]
            kind = chr(kind) if isinstance(kind, int) else str(kind)
            if kind == 'N':
                value = '%.4f' % (value or 0)
            elif kind == 'L':
                value = 'T' if value is True else 'F'
            elif kind == 'D':
                value = value.strftime('%Y%m%d') if value else ''
            else:
                value = text(value)
            parts.append('%s=%s' % (name.upper(), value))
        print('|'.join(parts))
    table.close()


def write(path):
    import dbf
    table = dbf.Table(path, 'NAME C(20); QTY N(10,2); COUNT N(5,0); OK L; WHEN D',
                      codepage='cp1252')
    table.open(dbf.READ_WRITE)
    table.append(('Bar \u00a3\u00e9 1', -12.5, 7, True, datetime.date(2024, 2, 29)))
    table.append(('second', 1234567.89, -9999, False, None))
    table.append(('gone', 0, 0, False, datetime.date(1999, 12, 31)))
    dbf.delete(table[2])
    table.close()


def ntx(path):
    data = open(path, 'rb').read()
    sig, _, root, _, item, keylen, dec, maxitem, half = struct.unpack_from('<HHIIHHHHH', data, 0)
    expr = data[22:22 + 256].split(b'\0')[0].decode('latin-1')
    print('sig=%d keylen=%d item=%d max=%d half=%d expr=%s' % (sig, keylen, item, maxitem, half, expr))
    out = []

    def page(offset, depth):
        assert depth < 40 and offset % 1024 == 0 and offset + 1024 <= len(data)
        count = struct.unpack_from('<H', data, offset)[0]
        assert count <= maxitem
        for i in range(count + 1):
            at = offset + struct.unpack_from('<H', data, offset + 2 + 2 * i)[0]
            left = struct.unpack_from('<I', data, at)[0]
            if left:
                page(left, depth + 1)
            if i < count:
                recno = struct.unpack_from('<I', data, at + 4)[0]
                out.append('%d|%s' % (recno, data[at + 8:at + 8 + keylen].decode('latin-1')))

    page(root, 0)
    print('\n'.join(out))


def shape(path):
    data = open(path, 'rb').read()
    _, _, root, _, _, _, _, maxitem, _ = struct.unpack_from('<HHIIHHHHH', data, 0)
    depths = set()
    faults = []

    def page(offset, depth):
        count = struct.unpack_from('<H', data, offset)[0]
        if offset != root and count < maxitem // 2:
            faults.append('page %d holds %d keys' % (offset, count))
        lefts = []
        for i in range(count + 1):
            at = offset + struct.unpack_from('<H', data, offset + 2 + 2 * i)[0]
            lefts.append(struct.unpack_from('<I', data, at)[0])
        if not any(lefts):
            depths.add(depth)
        elif not all(lefts):
            faults.append('page %d mixes leaf and branch' % offset)
        for left in lefts:
            if left:
                page(left, depth + 1)

    page(root, 0)
    if len(depths) > 1:
        faults.append('leaves at depths %s' % sorted(depths))
    print('\n'.join(faults) if faults else 'balanced')


if __name__ == '__main__':
    {'dump': dump, 'write': write, 'ntx': ntx, 'shape': shape}[sys.argv[1]](sys.argv[2])
