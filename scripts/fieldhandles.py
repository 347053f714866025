#!/usr/bin/env python3
"""Rewrites the table engine's literal field-name calls to field handles.

    python3 scripts/fieldhandles.py [--fields DIR] [--check] [FILE ...]

Every `tb::FIELDN("OPEN")`, `tb::REPLACE("OPEN", x)` and the like (FIELDC,
FIELDN, FIELDL, FIELDD, FIELDRAW, REPLACE, FIELDPOS, FIELDEXISTS) in the files
given (default: every .cpp and .h under app/) becomes a call on the generated
handle, `tb::FIELDN(tran::OPEN)`, and the file gains the include of the
handle header and a namespace alias (`namespace tran = qv::fields::tran;`).
FIELDC of a field that is not C becomes FIELDRAW, which is what it read.

The handles are read from the generated headers (--fields, default
build-test/generated/fields: build first). A field name that several tables
share is given the table that the nearest hint before the call names, within
the function first and then in the file: SELECT("TRAN"), SELECT(1),
Area::Tran, FILEOPEN(code, 1), a file name "TRANFILE" or a template
"TRANMSTR". The table of FILE_TABLES below decides where no hint does. A call
the script cannot place is left as it stands and listed; the debug build's
WrongTable error shows a handle placed on the wrong table when tests run.

Running it again changes nothing that it changed before, so a branch that
landed later can run it over its own new code. --check only lists the literal
calls and exits 1 when there are any.
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

CALL = re.compile(r'\b((?:tb|tables|qv::tables)::)(FIELD[CNLD]|FIELDRAW|REPLACE|FIELDPOS|FIELDEXISTS)\(\s*"([A-Z0-9_]+)"(?=\s*[,)])')
HANDLE = re.compile(r'inline constexpr qv::tables::([CNLD])Field (\w+)\{&kLayout, (\d+)\};')
NAMESPACE = re.compile(r'^namespace qv::fields::(\w+) \{', re.M)
TEMPLATE = re.compile(r'Field handles of the template (\w+) ')

# Aliases and file-name stems of the tables, to the handle namespace.
ALIASES = {
    'TRAN': 'tran', 'PROD': 'prod', 'MAPR': 'prod', 'BARS': 'bars', 'GROU': 'grou', 'LEDG': 'ledg',
    'HIST': 'hist', 'HOUS': 'hous', 'HOUSEINF': 'hous', 'CTRN': 'ctrn', 'CRED': 'cred', 'PLUS': 'plus',
    'ALLO': 'allo', 'PURC': 'purc', 'NPUR': 'purc', 'HIPU': 'purc', 'SUPP': 'supp', 'CASH': 'cash',
    'INVO': 'invo', 'TAKE': 'take', 'XTAK': 'xtak', 'HIDA': 'hida', 'HISA': 'hisa', 'DESC': 'desc',
    'RESU': 'resu', 'DIVI': 'divi', 'MAST': 'mast', 'GRRE': 'grre', 'INVOICE': 'invd', 'INVD': 'invd',
    'SCREEN': 'scre', 'SCRE': 'scre', 'DEFA': 'defa', 'YIELDS': 'yiel', 'YIEL': 'yiel', 'GRPS': 'grps',
    'GRPSFILE': 'grps', 'GRRESULT': 'grre', 'GRHS': 'grhs', 'GRHSFILE': 'grhs',
}


def area_alias(number):
    return ALIASES.get(AREAS.get(number, ''))

# Work-area numbers of the job file table.
AREAS = {1: 'TRAN', 2: 'PROD', 3: 'BARS', 4: 'GROU', 5: 'LEDG', 6: 'HIST', 7: 'HOUS', 8: 'CTRN',
         9: 'CRED', 10: 'PLUS', 11: 'ALLO', 12: 'PURC', 13: 'SUPP', 14: 'CASH', 15: 'INVO', 16: 'TAKE',
         17: 'XTAK', 18: 'HIDA', 19: 'HISA', 20: 'HIPU', 21: 'NPUR', 27: 'MAPR', 28: 'DESC',
         25: 'YIEL', 30: 'GRRE', 31: 'GRPS'}
AREA_CONSTANT = re.compile(r'\b(k\w*Area)\s*=\s*(\d+)')

HINTS = [
    (re.compile(r'SELECT(?:OPEN)?\(\s*"(\w+)"\s*\)'), lambda m: ALIASES.get(m.group(1))),
    (re.compile(r'SELECT\(\s*(\d+)\s*\)'), lambda m: area_alias(int(m.group(1)))),
    (re.compile(r'\b[Aa]rea (\d+)\b'), lambda m: area_alias(int(m.group(1)))),  # a comment's word
    (re.compile(r'\bArea::(\w+)'), lambda m: ALIASES.get(m.group(1).upper())),
    (re.compile(r'FILEOPEN\([^;]*?,\s*(\d+)\s*\)'), lambda m: area_alias(int(m.group(1)))),
    (re.compile(r'"(\w{4})FILE'), lambda m: ALIASES.get(m.group(1))),
    (re.compile(r'"(\w{4})MST[R23]"'), lambda m: ALIASES.get(m.group(1))),
    (re.compile(r'"(HOUSEINF|INVOICE|SCREEN|YIELDS)\b'), lambda m: ALIASES.get(m.group(1))),
    (re.compile(r'\b(\w+)::[A-Z][A-Z0-9_]*\b'), lambda m: m.group(1)),  # a handle written before
]

# Where no hint decides: the table a file's calls are on, by file and field
# ('*' for every field of the file).
FILE_TABLES = {
    'app/jobs/HOUSEREC.cpp': {'*': 'hous'},
    'app/jobs/NEWJOB.cpp': {'*': 'bars'},
    'app/settings/SETFILES.cpp': {'*': 'hous'},
    'app/house/HOUSESET.cpp': {'*': 'hous'},
    'app/products/PRODMASS.cpp': {'*': 'prod'},
    'app/products/YIELDSCR.cpp': {'*': 'yiel'},
    'app/products/YIELDS.cpp': {'*': 'yiel'},
    'app/settings/DEFUPDAT.cpp': {'QTYPB': 'yiel'},
    'app/jobs/JOBDIR.cpp': {'HSE': 'grhs'},
    'app/products/SELLPRIC.cpp': {'*': 'tran'},
    'app/exchange/REMHARD.cpp': {'*': 'hous'},  # the catalogue: fields of the house record
    'app/exchange/RESTJOB.cpp': {'*': 'hous'},
    'app/settings/DEFAULTS.cpp': {'*': 'defa'},
    'app/entry/CELLUPDA.cpp': {'*': 'tran'},
    'app/results/GROUPCAL.cpp': {'TAKEINC': 'bars', 'ESTIRECETL': 'bars', '*': 'grre'},
}


def load_handles(fields_dir):
    """namespace -> {field: type letter}, template name -> namespace."""
    tables, templates = {}, {}
    for name in sorted(os.listdir(fields_dir)):
        if not name.endswith('.h'):
            continue
        text = open(os.path.join(fields_dir, name)).read()
        ns = NAMESPACE.search(text).group(1)
        templates[ns] = name[:-2]
        tables[ns] = {m.group(2): m.group(1) for m in HANDLE.finditer(text)}
    # A variant with the same fields as its base (PRODMST2, BARSMST2) is reached
    # through the base's handles.
    for ns in list(tables):
        if re.search(r'mst\d$', ns):
            base = ns[:-4]
            if base in tables and set(tables[base]) == set(tables[ns]):
                del tables[ns]
    return tables, templates


def function_start(text, pos):
    """Start of the top-level block holding pos: after the last line before it
    that closes a block at column 0."""
    end = text.rfind('\n}', 0, pos)
    return 0 if end < 0 else end + 2


def hints_before(text, start, pos, tables, placed):
    found = [(at, ns) for at, ns in placed if start <= at < pos]
    constants = {m.group(1): int(m.group(2)) for m in AREA_CONSTANT.finditer(text)}
    for m in re.finditer(r'\b(k\w*Area)\b(?!\s*=)', text[:pos]):
        ns = area_alias(constants.get(m.group(1), 0))
        if ns in tables and m.start() >= start:
            found.append((m.start(), ns))
    for regex, place in HINTS:
        for m in regex.finditer(text, start, pos):
            ns = place(m)
            if ns in tables:
                found.append((m.start(), ns))
    found = [(at, ns) for at, ns in found if still_open(text, at, pos)]
    found.sort()
    return [ns for _, ns in reversed(found)]


def still_open(text, at, pos):
    """Whether the block holding `at` is still open at `pos`: a hint inside an
    inner block that has closed (an AreaGuard's scope) no longer holds."""
    depth = 0
    for c in text[at:pos]:
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
            if depth < 0:
                return False
    return True


def function_end(text, pos):
    end = text.find('\n}', pos)
    return len(text) if end < 0 else end


def place(path, text, pos, field, candidates, tables, placed, unique):
    """The table of an ambiguous call: a field of one table in the same
    statement, else the nearest hint before it in its function, else the
    nearest field of one table after it there, else the file's entry of
    FILE_TABLES, else the nearest hint before it in the file."""
    if len(candidates) == 1:
        return candidates[0], 'one table'
    override = FILE_TABLES.get(os.path.relpath(path, ROOT).replace(os.sep, '/'), {})
    if field in override:
        return override[field], 'FILE_TABLES field'
    # A field of one table in the same statement decides first.
    stmt_start = max(text.rfind(c, 0, pos) for c in ';{}') + 1
    stmt_end = min([i for i in (text.find(';', pos), text.find('{', pos)) if i >= 0] or [len(text)])
    for at, ns in sorted(unique, key=lambda u: abs(u[0] - pos)):
        if stmt_start <= at < stmt_end and ns in candidates:
            return ns, 'statement'
    start, end = function_start(text, pos), function_end(text, pos)
    for ns in hints_before(text, start, pos, tables, placed):
        if ns in candidates:
            return ns, 'function hint'
    for at, ns in sorted(unique):
        if pos < at < end and ns in candidates:
            return ns, 'function field after'
    if '*' in override and override['*'] in candidates:
        return override['*'], 'FILE_TABLES file'
    for ns in hints_before(text, 0, pos, tables, placed):
        if ns in candidates:
            return ns, 'file hint'
    return None, None


def add_header_lines(text, namespaces, templates):
    includes = ''.join('#include "fields/%s.h"\n' % templates[ns] for ns in sorted(namespaces)
                       if '#include "fields/%s.h"' % templates[ns] not in text)
    if includes:
        m = re.search(r'^#include "platform/', text, re.M)
        if not m:
            m = list(re.finditer(r'^#include .*\n', text, re.M))[-1]
            text = text[:m.end()] + includes + text[m.end():]
        else:
            text = text[:m.start()] + includes + text[m.start():]
    aliases = ''.join('namespace %s = qv::fields::%s;\n' % (ns, ns) for ns in sorted(namespaces)
                      if not re.search(r'namespace %s = ' % ns, text))
    if aliases:
        m = re.search(r'^namespace tb = [^\n]*\n', text, re.M)
        if not m:
            m = re.search(r'^namespace qv[\w:]* \{\n', text, re.M)
        if not m:
            raise SystemExit('%s: no namespace to put the field aliases in' % 'file')
        text = text[:m.end()] + aliases + text[m.end():]
    return text


def rewrite(path, tables, templates, by_field):
    text = open(path).read()
    out, last, used, unplaced, placed = [], 0, set(), [], []
    unique = [(m.start(), by_field[m.group(3)][0]) for m in CALL.finditer(text)
              if len(by_field.get(m.group(3), [])) == 1]
    for m in CALL.finditer(text):
        prefix, fn, field = m.group(1), m.group(2), m.group(3)
        candidates = by_field.get(field, [])
        ns, rule = place(path, text, m.start(), field, candidates, tables, placed, unique)
        if EXPLAIN and rule != 'one table':
            line = text.count('\n', 0, m.start()) + 1
            EXPLAIN.write('%s:%d: %s -> %s (%s)\n' % (os.path.relpath(path, ROOT), line, field, ns, rule))
        if ns is None:
            line = text.count('\n', 0, m.start()) + 1
            unplaced.append('%s:%d: %s("%s") (%s)' % (os.path.relpath(path, ROOT), line, fn, field,
                                                     ', '.join(candidates) or 'in no template'))
            continue
        if fn == 'FIELDC' and tables[ns][field] != 'C':
            fn = 'FIELDRAW'
        out.append(text[last:m.start()])
        out.append('%s%s(%s::%s' % (prefix, fn, ns, field))
        last = m.end()
        used.add(ns)
        placed.append((m.start(), ns))
    out.append(text[last:])
    new = ''.join(out)
    if used:
        new = add_header_lines(new, used, templates)
    if new != text:
        open(path, 'w').write(new)
    return unplaced


EXPLAIN = None


def app_files():
    for folder, _, names in os.walk(os.path.join(ROOT, 'app')):
        for name in sorted(names):
            if name.endswith(('.cpp', '.h')):
                yield os.path.join(folder, name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--fields', default=os.path.join(ROOT, 'build-test', 'generated', 'fields'))
    parser.add_argument('--check', action='store_true', help='only list the literal field-name calls')
    parser.add_argument('--explain', help='write how each shared field name was placed to this file')
    parser.add_argument('files', nargs='*')
    args = parser.parse_args()
    global EXPLAIN
    if args.explain:
        EXPLAIN = open(args.explain, 'w')
    files = [os.path.abspath(f) for f in args.files] or list(app_files())
    if args.check:
        calls = ['%s:%d: %s' % (os.path.relpath(f, ROOT), open(f).read().count('\n', 0, m.start()) + 1, m.group(0))
                 for f in files for m in CALL.finditer(open(f).read())]
        print('\n'.join(calls))
        return 1 if calls else 0
    if not os.path.isdir(args.fields):
        raise SystemExit('%s: no generated field headers (build first, or give --fields)' % args.fields)
    tables, templates = load_handles(args.fields)
    by_field = {}
    for ns, fields in sorted(tables.items()):
        for field in fields:
            by_field.setdefault(field, []).append(ns)
    unplaced = []
    for f in files:
        unplaced += rewrite(f, tables, templates, by_field)
    if unplaced:
        print('Left as they stand (no table found; add a hint or a FILE_TABLES entry):')
        print('\n'.join(unplaced))
    return 0


if __name__ == '__main__':
    sys.exit(main())
