#!/usr/bin/python3
"""python3-dbf side of bench_tables: the same five operations, printed as
'operation seconds' lines. Usage: dbfbench.py FOLDER RECORDS SEEKS"""
import os
import random
import sys
import time

import dbf

folder, records, seeks = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
shape = 'BARCODE C(8); BAR C(2); NEWITEM C(1); ITEMCODE C(6); ' + '; '.join(
    'V%02d N(10,2)' % i for i in range(1, 11))


def record(n):
    bar = '%02d' % (n % 20)
    item = '%06d' % ((n * 7919 + 13) % 1000000)
    return (bar + item, bar, str(n % 3), item) + tuple((n % 1000) / 4.0 + i for i in range(10))


def keys(table):
    return (table.create_index(lambda r: r.barcode),
            table.create_index(lambda r: r.bar + r.newitem + r.itemcode),
            table.create_index(lambda r: r.itemcode))


def timed(name, work):
    start = time.perf_counter()
    work()
    print('%s %.6f' % (name, time.perf_counter() - start), flush=True)


path = os.path.join(folder, 'PYTRAN.DBF')
table = dbf.Table(path, shape)
table.open(dbf.READ_WRITE)
indexes = keys(table)


def append():
    for n in range(1, records + 1):
        table.append(record(n))
    table.close()
    table.open(dbf.READ_WRITE)


timed('append', append)
built = []
timed('index', lambda: built.extend(keys(table)))
by_code = built[0]
rng = random.Random(7)
wanted = [record(rng.randint(1, records))[0] for _ in range(seeks)]


def seek():
    for key in wanted:
        assert by_code.search(match=(key,))


timed('seek', seek)


def scan():
    total = 0
    for r in by_code:
        total += r.v01
    return total


timed('scan', scan)


def replace():
    for r in table:
        with r:
            r.v02 = r.v02 + 1
    table.close()


timed('replace', replace)
