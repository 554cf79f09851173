#!/usr/bin/env python3
"""Reads the data-file declarations (schema/*.kvd) and writes the C++ that the
rest of the system uses: packed record layouts with their lengths checked at
compile time, the driver declarations, the relation and field-check tables and
the run-time dictionary's tables.

Usage: kvdgen.py <schema folder> <output folder>
       kvdgen.py --older <schema folder> <older-layouts folder> <output folder>

The schema's line format is described in dictionary/README.md. Any
inconsistency (a length that is not the sum of the widths, a key or link
naming an unknown field, a relation to an unknown key ...) stops the build
with the file name and line of the declaration."""

import os
import re
import shlex
import sys

WIDTHS = {'BYTE': 1, 'SHORT': 2, 'USHORT': 2, 'LONG': 4, 'ULONG': 4, 'DATE': 4,
          'SREAL': 4, 'REAL': 8, 'BLOB': 0}
CTYPES = {'BYTE': 'std::uint8_t', 'SHORT': 'std::int16_t', 'USHORT': 'std::uint16_t',
          'LONG': 'std::int32_t', 'ULONG': 'std::uint32_t', 'DATE': 'std::int32_t',
          'SREAL': 'float', 'REAL': 'double'}
STORAGE_TYPES = {'BYTE': 'Byte', 'SHORT': 'Short', 'USHORT': 'UShort', 'LONG': 'Long',
                 'ULONG': 'ULong', 'DATE': 'Date', 'SREAL': 'SReal', 'REAL': 'Real',
                 'DECIMAL': 'Decimal', 'STRING': 'String', 'CSTRING': 'CString',
                 'PSTRING': 'PString', 'BLOB': 'Blob'}
MODES = {'none': 'None', 'clear': 'Clear', 'restrict': 'Restrict', 'cascade': 'Cascade'}
DRIVERS = {'keyed': 'TopSpeed', 'line': 'Ascii', 'odbc': 'Odbc'}
REGISTERED_DRIVERS = {'keyed': 'TOPSPEED', 'line': 'ASCII', 'odbc': 'ODBC'}


class SchemaError(Exception):
    pass


class Field:
    def __init__(self, name, type_text, where):
        self.name = name
        self.type_text = type_text
        self.layout_name = ''  # as the record layout spells it ("BreedingGroup"); empty: as declared
        self.description = ''
        self.picture = ''
        m = re.fullmatch(r'(BYTE|SHORT|USHORT|LONG|ULONG|DATE|SREAL|REAL|BLOB)'
                         r'|(STRING|CSTRING|PSTRING)\((\d+)\)|DECIMAL\((\d+),(\d+)\)', type_text)
        if not m:
            raise SchemaError('%s: unknown type %s' % (where, type_text))
        self.digits = self.places = 0
        if m.group(1):
            self.kind = m.group(1)
            self.width = WIDTHS[self.kind]
        elif m.group(2):
            self.kind = m.group(2)
            self.width = int(m.group(3))
        else:
            self.kind = 'DECIMAL'
            self.digits, self.places = int(m.group(4)), int(m.group(5))
            if self.places > self.digits:
                raise SchemaError('%s: %s has more places than digits' % (where, type_text))
            self.width = (self.digits + 2) // 2

    def ctype(self):
        if self.kind in CTYPES:
            return CTYPES[self.kind]
        if self.kind == 'STRING':
            return 'rt::FixedString<%d>' % self.width
        if self.kind == 'CSTRING':
            return 'rt::CString<%d>' % self.width
        if self.kind == 'PSTRING':
            return 'rt::PString<%d>' % self.width
        return 'rt::PackedDecimal<%d, %d>' % (self.digits, self.places)


class Key:
    def __init__(self, name, flags, description, index_name, components):
        self.name, self.flags, self.description = name, flags, description
        self.index_name, self.components = index_name, components  # [(field, descending)]


class File:
    def __init__(self, label, where):
        self.label, self.where = label, where
        self.prefix = None
        self.alias_of = None
        self.carrier = False
        self.driver = 'keyed'
        self.name = None
        self.namevar = None
        self.length = None
        self.shared = False
        self.create = True
        self.exclusive = False
        self.per_thread_copy = False
        self.attribute1 = None  # the two further runtime attributes; None: the driver's default
        self.attribute2 = None
        self.owner = ''
        self.label_override = None
        self.keyprefix = None
        self.role = ''
        self.registered_label = None  # where the table browser's label is not the managers' label
        self.registered_prefix = None
        self.description = ''
        self.fields, self.keys, self.relations, self.childof, self.checks = [], [], [], None, []

    def field(self, name):
        for i, f in enumerate(self.fields):
            if f.name == name:
                return i
        return None

    def key(self, name):
        for i, k in enumerate(self.keys):
            if k.name == name:
                return i
        return None

    def spelled_prefix(self):
        return self.keyprefix or self.prefix


def parse_field_line(cur, t, where):
    if len(t) < 3 or len(t) % 2 == 0:
        raise SchemaError('%s: field NAME TYPE [as Name] [description "..."] [picture "..."]' % where)
    if cur.field(t[1]) is not None:
        raise SchemaError('%s: field %s declared twice' % (where, t[1]))
    field = Field(t[1], t[2], where)
    for a, v in zip(t[3::2], t[4::2]):
        if a == 'as':
            if v.upper() != field.name:
                raise SchemaError('%s: %s is not spelled %s' % (where, field.name, v))
            field.layout_name = v
        elif a == 'description':
            field.description = v
        elif a == 'picture':
            field.picture = v
        else:
            raise SchemaError('%s: unknown field attribute %s' % (where, a))
    cur.fields.append(field)


def parse_key_line(cur, t, where):
    if '=' not in t:
        raise SchemaError('%s: key without components' % where)
    eq = t.index('=')
    head, comps = t[2:eq], t[eq + 1:]
    flags, desc, index_name = [], None, ''
    i = 0
    while i < len(head):
        if head[i] in ('primary', 'unique', 'dup', 'optional', 'nocase', 'auto'):
            flags.append(head[i]); i += 1
        elif head[i] == 'index':
            index_name = head[i + 1]; i += 2
        elif desc is None:
            desc = head[i]; i += 1
        else:
            raise SchemaError('%s: unexpected %s' % (where, head[i]))
    if sum(f in flags for f in ('primary', 'unique', 'dup')) != 1:
        raise SchemaError('%s: a key is one of primary, unique, dup' % where)
    comp_list = []
    for c in comps:
        desc_c = c.startswith('-')
        name = c[1:] if desc_c else c
        idx = cur.field(name)
        if idx is None:
            raise SchemaError('%s: key component %s is no field of %s' % (where, name, cur.label))
        comp_list.append((idx, desc_c))
    if not comp_list:
        raise SchemaError('%s: key without components' % where)
    if cur.key(t[1]) is not None:
        raise SchemaError('%s: key %s declared twice' % (where, t[1]))
    cur.keys.append(Key(t[1], flags, desc, index_name, comp_list))


def declaration_lines(folder):
    """The lines of the folder's .kvd files, file by file: (file name, where, line, words);
    words is None for a comment line, and blank lines are left out."""
    for fname in sorted(os.listdir(folder)):
        if not fname.endswith('.kvd'):
            continue
        for n, raw in enumerate(open(os.path.join(folder, fname), encoding='utf-8'), 1):
            where = '%s:%d' % (fname, n)
            line = raw.rstrip('\n')
            if not line.strip():
                continue
            if line.startswith('#'):
                yield fname, where, line, None
                continue
            try:
                t = shlex.split(line, comments=False)
            except ValueError as e:
                raise SchemaError('%s: %s' % (where, e))
            yield fname, where, line, t


def parse(folder):
    files = []
    current_file = None
    for fname, where, line, t in declaration_lines(folder):
        if fname != current_file:
            current_file, cur, role = fname, None, ''
        if t is None:
            role = line[1:].strip()
            continue
        word = t[0]
        if word in ('file', 'alias'):
            cur = File(t[1], where)
            cur.role = role
            files.append(cur)
            i = 2
            while i < len(t):
                a = t[i]
                if a == 'prefix':
                    cur.prefix = t[i + 1]; i += 2
                elif a == 'of' and word == 'alias':
                    cur.alias_of = t[i + 1]; i += 2
                elif a == 'carrier' and word == 'alias':
                    cur.carrier = True; i += 1
                elif a in DRIVERS and word == 'file':
                    cur.driver = a; i += 1
                elif a == 'name':
                    cur.name = t[i + 1]; i += 2
                elif a == 'namevar':
                    cur.namevar = t[i + 1]; i += 2
                elif a == 'length':
                    cur.length = int(t[i + 1]); i += 2
                elif a == 'owner':
                    cur.owner = t[i + 1]; i += 2
                elif a == 'label':
                    cur.label_override = t[i + 1]; i += 2
                elif a == 'keyprefix':
                    cur.keyprefix = t[i + 1]; i += 2
                elif a == 'reglabel':
                    cur.registered_label = t[i + 1]; i += 2
                elif a == 'regprefix':
                    cur.registered_prefix = t[i + 1]; i += 2
                elif a == 'description':
                    cur.description = t[i + 1]; i += 2
                elif a == 'shared':
                    cur.shared = True; i += 1
                elif a == 'nocreate':
                    cur.create = False; i += 1
                elif a == 'exclusive':
                    cur.exclusive = True; i += 1
                elif a == 'threadcopy':
                    cur.per_thread_copy = True; i += 1
                elif a in ('attribute1', 'attribute2', 'noattribute1', 'noattribute2'):
                    setattr(cur, a.replace('no', ''), not a.startswith('no')); i += 1
                else:
                    raise SchemaError('%s: unknown attribute %s' % (where, a))
            if not cur.prefix:
                raise SchemaError('%s: %s has no prefix' % (where, cur.label))
            if word == 'alias' and not cur.alias_of:
                raise SchemaError('%s: alias %s names no base file' % (where, cur.label))
            continue
        if cur is None:
            raise SchemaError('%s: %s outside a file' % (where, word))
        if word == 'field':
            if cur.alias_of:
                raise SchemaError('%s: an alias takes the fields of its base' % where)
            parse_field_line(cur, t, where)
        elif word == 'key':
            if cur.alias_of:
                raise SchemaError('%s: an alias takes the keys of its base' % where)
            parse_key_line(cur, t, where)
        elif word == 'relation':
            if len(t) < 6:
                raise SchemaError('%s: relation CHILD KEY UPDATE DELETE PARENT=CHILD ...' % where)
            child, key, upd, dele = t[1:5]
            if upd not in MODES or dele not in MODES:
                raise SchemaError('%s: modes are none, clear, restrict, cascade' % where)
            links = []
            for pair in t[5:]:
                if pair.count('=') != 1:
                    raise SchemaError('%s: link %s is not PARENT=CHILD' % (where, pair))
                links.append(tuple(pair.split('=')))
            cur.relations.append(dict(child=child, key=key, upd=upd, dele=dele, links=links, where=where))
        elif word == 'childof':
            cur.childof = t[1:]
        elif word == 'check':
            if '=' not in t or len(t) < 6:
                raise SchemaError('%s: check FIELD "description" "list" = values' % where)
            eq = t.index('=')
            # a quoted value is text, a bare one a number
            values = []
            for tok, raw_tok in zip(t[eq + 1:], shlex.split(line[line.index(' = ') + 3:], posix=False)):
                values.append(tok if raw_tok.startswith('"') else int(tok))
            cur.checks.append(dict(field=t[1], description=t[2], list=t[3], values=values, where=where))
        else:
            raise SchemaError('%s: unknown line %s' % (where, word))
    return files


def resolve(files):
    by_label = {}
    prefixes = {}
    for f in files:
        if f.label in by_label:
            raise SchemaError('%s: %s declared twice' % (f.where, f.label))
        by_label[f.label] = f
        if f.prefix.upper() in prefixes:
            raise SchemaError('%s: prefix %s already used by %s' % (f.where, f.prefix, prefixes[f.prefix.upper()]))
        prefixes[f.prefix.upper()] = f.label
    for f in files:
        if f.alias_of:
            base = by_label.get(f.alias_of)
            if base is None or base.alias_of:
                raise SchemaError('%s: %s is no base file' % (f.where, f.alias_of))
            if f.name is not None and f.name != base.name:
                raise SchemaError('%s: an alias shares the name of its base' % f.where)
            f.driver, f.name, f.namevar, f.length = base.driver, base.name, base.namevar, base.length
            f.shared, f.create, f.exclusive, f.owner = base.shared, base.create, base.exclusive, base.owner
            f.attribute1, f.attribute2 = base.attribute1, base.attribute2
            f.per_thread_copy = base.per_thread_copy
            f.fields = base.fields
            f.checks = base.checks
            f.keys = []
            bp = base.spelled_prefix() + ':'
            for k in base.keys:
                d = k.description
                if d is not None and d.startswith(bp):
                    d = f.spelled_prefix() + ':' + d[len(bp):]
                f.keys.append(Key(k.name, k.flags, d, k.index_name, k.components))
    for f in files:
        if (f.name is None) == (f.namevar is None):
            raise SchemaError('%s: %s needs either a name or a namevar' % (f.where, f.label))
        total = sum(x.width for x in f.fields)
        if f.length is None or total != f.length:
            raise SchemaError('%s: %s declares length %s but its fields take %d bytes' % (f.where, f.label, f.length, total))
        for c in f.checks:
            if f.field(c['field']) is None:
                raise SchemaError('%s: check on unknown field %s' % (c['where'], c['field']))
    relations = []
    for f in files:
        for r in f.relations:
            child = by_label.get(r['child'])
            if child is None:
                raise SchemaError('%s: unknown child %s' % (r['where'], r['child']))
            ki = child.key(r['key'])
            if ki is None:
                raise SchemaError('%s: %s has no key %s' % (r['where'], child.label, r['key']))
            pairs = []
            for p, c in r['links']:
                pi, ci = f.field(p), child.field(c)
                if pi is None or ci is None:
                    raise SchemaError('%s: link %s=%s names an unknown field' % (r['where'], p, c))
                pairs.append((pi, ci))
            relations.append(dict(parent=f, child=child, key=ki, upd=r['upd'], dele=r['dele'], pairs=pairs))
    for f in files:
        parents = [r['parent'].label for r in relations if r['child'] is f]
        if f.childof is None:
            f.parent_order = parents
        else:
            if sorted(f.childof) != sorted(parents):
                raise SchemaError('%s: %s is the child of %s, not of %s' % (f.where, f.label, ' '.join(parents), ' '.join(f.childof)))
            f.parent_order = f.childof
    return by_label, relations


def field_and_key_lines(L, prefix, spelled, fields, keys):
    """The field and key declarations of one file (or one older version of it)."""
    c = []
    c.append('constexpr storage::FieldDeclaration %s_fields[] = {' % L)
    offset = 0
    for x in fields:
        off = 0 if x.kind == 'BLOB' else offset
        c.append('    {.label = %s, .type = FieldType::%s, .offset = %d, .size = %d, .digits = %d, .places = %d,'
                 ' .description = %s, .picture = %s},'
                 % (cstr(prefix + ':' + x.name), STORAGE_TYPES[x.kind], off, x.width, x.digits, x.places,
                    cstr(x.description), cstr(x.picture)))
        offset += x.width
    c.append('};')
    for ki, k in enumerate(keys):
        c.append('constexpr storage::KeyComponent %s_key%d[] = {%s};' % (
            L, ki, ', '.join('{%d, %s}' % (fi, 'true' if d else 'false') for fi, d in k.components)))
    if keys:
        c.append('constexpr storage::KeyDeclaration %s_keys[] = {' % L)
        for ki, k in enumerate(keys):
            flags = []
            if 'primary' in k.flags:
                flags.append('storage::key_flags::primary')
            if 'unique' in k.flags:
                flags.append('storage::key_flags::unique')
            if 'optional' in k.flags:
                flags.append('storage::key_flags::optional')
            if 'nocase' in k.flags:
                flags.append('storage::key_flags::noCase')
            if 'auto' in k.flags:
                flags.append('storage::key_flags::autoNumber')
            c.append('    {.label = %s, .description = %s, .externalName = %s, .flags = %s, .components = %s_key%d},'
                     % (cstr(prefix + ':' + k.name), cstr(key_description(spelled, k)), cstr(k.index_name),
                        ' | '.join(flags) if flags else '0', L, ki))
        c.append('};')
    return c


def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def manager_label(f):
    if f.label_override:
        return f.label_override
    if f.driver == 'odbc':
        return f.name
    for fam, spelled in (('ZT', 'Zt'), ('ZK', 'Zk'), ('JW', 'Jw'), ('DB', 'Db'), ('CB', 'Cb')):
        if f.label.startswith(fam):
            return spelled + f.label[2:]
    return f.label


def key_description(spelled, k):
    d = k.description if k.description is not None else spelled + ':' + k.name
    return d[:40]


def ident(name):
    return name.replace(':', '_')


def name_variable(label):
    """The C++ name of a NAME variable: GLO:CS03 is GLO::CS03, W50 is names::W50."""
    return 'GLO::' + label[4:] if label.startswith('GLO:') else 'names::' + label


def name_variables(namevars, storage_class):
    """Declarations (storage_class 'extern ') or definitions of the NAME variables."""
    lines = []
    for namespace, mine in (('GLO', lambda v: v.startswith('GLO:')), ('names', lambda v: not v.startswith('GLO:'))):
        lines.append('namespace %s {' % namespace)
        for v in namevars:
            if mine(v):
                lines.append('%srt::FixedString<128> %s;' % (storage_class, name_variable(v).split('::')[1]))
        lines.append('}  // namespace %s' % namespace)
    return lines


def write_file(path, text):
    with open(path, 'w', encoding='utf-8') as out:
        out.write(text)


def emit(files, by_label, relations, out_dir):
    base_files = [f for f in files if not f.alias_of]
    namevars = []
    for f in files:
        if f.namevar and not f.alias_of and f.namevar not in namevars:
            namevars.append(f.namevar)

    h = ['// Generated from the data-file declarations (dictionary/schema). Do not edit.',
         '// One packed record layout per file; an alias uses the layout of its base.',
         '#pragma once', '',
         '#include <cstdint>', '',
         '#include "platform/runtime/Decimal.h"',
         '#include "platform/runtime/FixedString.h"', '',
         'namespace dict {', '',
         '#pragma pack(push, 1)']
    for f in base_files:
        h.append('struct %sRecord {' % f.label)
        for x in f.fields:
            if x.kind == 'BLOB':
                continue
            init = '' if x.kind in ('STRING', 'CSTRING', 'PSTRING', 'DECIMAL') else '{}'
            h.append('    %s %s%s;' % (x.ctype(), x.name, init))
        h.append('};')
    h.append('#pragma pack(pop)')
    h.append('')
    for f in base_files:
        h.append('static_assert(sizeof(%sRecord) == %d, "%s record length");' % (f.label, f.length, f.label))
    h.append('')
    for f in files:
        if f.alias_of:
            h.append('using %sRecord = %sRecord;' % (f.label, f.alias_of))
    h.append('')
    h.append('// The record buffer of each file as the calling logical thread sees it')
    h.append('// (the one process-wide buffer for the files declared shared).')
    for f in files:
        h.append('%sRecord& %s();' % (f.label, f.prefix))
    h.append('')
    h.append('// Indexes of the files in the run-time dictionary (dict::files()).')
    h.append('namespace file {')
    for i, f in enumerate(files):
        h.append('inline constexpr int %s = %d;' % (f.label, i))
    h.append('inline constexpr int count = %d;' % len(files))
    h.append('}  // namespace file')
    h.append('')
    h.append('// NAME variables: process-wide paths read each time their file opens.')
    h += name_variables(namevars, 'extern ')
    h.append('')
    h.append('}  // namespace dict')
    write_file(os.path.join(out_dir, 'Records.h'), '\n'.join(h) + '\n')

    c = ['// Generated from the data-file declarations (dictionary/schema). Do not edit.',
         '#include "dictionary/Records.h"', '',
         '#include <array>', '#include <string_view>', '',
         '#include "dictionary/Dictionary.h"',
         '#include "dictionary/Registration.h"',
         '#include "platform/runtime/LogicalThread.h"',
         '#include "platform/storage/Declaration.h"', '',
         'namespace dict {', '']
    c += name_variables(namevars, '')
    c.append('')
    for f in files:
        if f.shared:
            c.append('%sRecord& %s() {' % (f.label, f.prefix))
            c.append('    static %sRecord buffer;' % f.label)
            c.append('    return buffer;')
        else:
            c.append('%sRecord& %s() {' % (f.label, f.prefix))
            c.append('    static rt::ThreadSlot<%sRecord> slot;' % f.label)
            c.append('    return slot.get();')
        c.append('}')
    c.append('')
    c.append('namespace {')
    c.append('')
    c.append('using storage::FieldType;')
    c.append('')
    for f in files:
        L = f.label
        c.append('// %s' % L)
        c += field_and_key_lines(L, f.prefix, f.spelled_prefix(), f.fields, f.keys)
        flags = ['storage::file_flags::create'] if f.create else []
        if not f.shared:
            flags.append('storage::file_flags::threadedBuffer')
        if any(x.kind == 'BLOB' for x in f.fields):
            flags.append('storage::file_flags::hasBlob')
        # Keyed data files carry both further attributes unless declared without.
        if f.attribute1 if f.attribute1 is not None else f.driver == 'keyed':
            flags.append('storage::file_flags::attribute1')
        if f.attribute2 if f.attribute2 is not None else f.driver == 'keyed':
            flags.append('storage::file_flags::attribute2')
        if f.namevar:
            name = '.nameVariable = {%s, %s.bytes, 128},' % (cstr(f.namevar), name_variable(f.namevar))
        else:
            name = '.physicalName = %s,' % cstr(f.name)
        c.append('const storage::FileDeclaration %s_declaration = {' % L)
        c.append('    .label = %s, .prefix = %s, .managerLabel = %s,' % (cstr(L), cstr(f.prefix), cstr(manager_label(f))))
        c.append('    %s' % name)
        c.append('    .driver = storage::Driver::%s, .owner = %s, .aliasOf = %s,' % (DRIVERS[f.driver], cstr(f.owner), cstr(f.alias_of or '')))
        c.append('    .flags = %s,' % (' | '.join(flags) if flags else '0'))
        c.append('    .openMode = %s,' % ('storage::open_mode::readWrite | storage::open_mode::denyAll' if f.exclusive else 'storage::open_mode::standard'))
        c.append('    .recordLength = %d, .fields = %s_fields, .keys = %s,' % (f.length, L, ('%s_keys' % L) if f.keys else '{}'))
        c.append('};')
        for ci, chk in enumerate(f.checks):
            vals = chk['values']
            if all(isinstance(v, int) for v in vals):
                c.append('constexpr std::string_view %s_check%d_values[] = {%s};' % (L, ci, ', '.join(cstr(str(v)) for v in vals)))
            else:
                c.append('constexpr std::string_view %s_check%d_values[] = {%s};' % (L, ci, ', '.join(cstr(v) for v in vals)))
        if f.checks:
            c.append('constexpr FieldCheck %s_checks[] = {' % L)
            for ci, chk in enumerate(f.checks):
                c.append('    {%d, %s, %s, %s_check%d_values},' % (f.field(chk['field']), cstr(chk['description']), cstr(chk['list']), L, ci))
            c.append('};')
        c.append('')
    c.append('constexpr LinkPair link_pairs[] = {')
    starts = []
    n = 0
    for r in relations:
        starts.append(n)
        c.append('    %s,' % ', '.join('{%d, %d}' % p for p in r['pairs']))
        n += len(r['pairs'])
    c.append('};')
    c.append('')
    index = {f.label: i for i, f in enumerate(files)}
    c.append('constexpr RelationDeclaration relation_table[] = {')
    for ri, r in enumerate(relations):
        c.append('    {%d, %d, %d, RelationMode::%s, RelationMode::%s, {link_pairs + %d, %d}},  // %s -> %s' % (
            index[r['parent'].label], index[r['child'].label], r['key'], MODES[r['upd']], MODES[r['dele']],
            starts[ri], len(r['pairs']), r['parent'].label, r['child'].label))
    c.append('};')
    c.append('')
    # per-file relation index lists
    parent_lists, child_lists = [], []
    for f in files:
        mine = [ri for ri, r in enumerate(relations) if r['parent'] is f]
        parent_lists.append(mine)
        theirs = []
        for p in f.parent_order:
            for ri, r in enumerate(relations):
                if r['child'] is f and r['parent'].label == p and ri not in theirs:
                    theirs.append(ri)
                    break
        child_lists.append(theirs)
    flat = []
    pstart, cstart = [], []
    for i in range(len(files)):
        pstart.append(len(flat)); flat += parent_lists[i]
        cstart.append(len(flat)); flat += child_lists[i]
    c.append('constexpr std::uint16_t relation_lists[] = {%s};' % ', '.join(str(x) for x in flat))
    c.append('')
    c.append('template <class Record, Record& (*Buffer)()>')
    c.append('void* bufferOf() { return &Buffer(); }')
    c.append('')
    c.append('const FileInfo file_table[] = {')
    for i, f in enumerate(files):
        c.append('    {&%s_declaration, %d, %s, {relation_lists + %d, %d}, {relation_lists + %d, %d}, %s, &bufferOf<%sRecord, &%s>, %s, %s, %s},' % (
            f.label, index[f.alias_of] if f.alias_of else -1, cstr(f.role),
            pstart[i], len(parent_lists[i]), cstart[i], len(child_lists[i]),
            ('%s_checks' % f.label) if f.checks else '{}', f.label, f.prefix, 'true' if f.shared else 'false',
            'true' if f.per_thread_copy else 'false', 'true' if f.carrier else 'false'))
    c.append('};')
    c.append('')
    # The table browser's registration: labels, prefixes, descriptions and
    # drivers as it lists them, and the fields' layout-case names.
    for f in base_files:
        c.append('constexpr std::string_view %s_names[] = {%s};' % (
            f.label, ', '.join(cstr(x.layout_name or x.name) for x in f.fields)))
    c.append('const FileRegistration registration_table[] = {')
    for f in files:
        c.append('    {%s, %s, %s, %s, %s_names},' % (
            cstr(f.registered_label or manager_label(f)), cstr(f.registered_prefix or f.prefix),
            cstr(f.description), cstr(REGISTERED_DRIVERS[f.driver]), f.alias_of or f.label))
    c.append('};')
    c.append('')
    c.append('const NameVariableInfo name_table[] = {')
    for v in namevars:
        c.append('    {%s, &%s},' % (cstr(v), name_variable(v)))
    c.append('};')
    c.append('')
    c.append('}  // namespace')
    c.append('')
    c.append('std::span<const FileInfo> detail::fileTable() { return file_table; }')
    c.append('std::span<const RelationDeclaration> detail::relationTable() { return relation_table; }')
    c.append('std::span<const NameVariableInfo> detail::nameTable() { return name_table; }')
    c.append('const FileRegistration& registration(const FileInfo& file) { return registration_table[indexOf(file)]; }')
    c.append('')
    c.append('}  // namespace dict')
    write_file(os.path.join(out_dir, 'Declarations.cpp'), '\n'.join(c) + '\n')


# ---- older layouts ---------------------------------------------------------------
#
# upgrade/layouts/*.kvd hold earlier layouts of the data files, in blocks
#
#   version N of LABEL length BYTES [source "program"] [derived]
#
# A block lists its fields and keys in full (field/key lines as in the schema),
# or, marked `derived`, starts from the current declaration of LABEL and
# changes it: `without FIELD ...`, `width FIELD TYPE`, `type FIELD TYPE`,
# `rename FIELD OLDNAME` (the field's earlier name), `nokey KEY ...`, and
# `key ...` lines that add keys. Either way the length must be the sum of the
# widths, and no two versions of a file (the current one included) may have
# the same stored layout, so a file's layout names exactly one version.


class Version(File):
    def __init__(self, label, number, where):
        File.__init__(self, label, where)
        self.number = number
        self.source = ''
        self.derived = False
        self.changes = []  # (word, words, where) of a derived block


def parse_versions(folder):
    versions = []
    current_file = None
    for fname, where, line, t in declaration_lines(folder):
        if fname != current_file:
            current_file, cur = fname, None
        if t is None:
            continue
        word = t[0]
        if word == 'version':
            if len(t) < 4 or t[2] != 'of' or not t[1].isdigit():
                raise SchemaError('%s: version N of LABEL length BYTES [source "..."] [derived]' % where)
            cur = Version(t[3], int(t[1]), where)
            versions.append(cur)
            i = 4
            while i < len(t):
                if t[i] == 'length':
                    cur.length = int(t[i + 1]); i += 2
                elif t[i] == 'source':
                    cur.source = t[i + 1]; i += 2
                elif t[i] == 'derived':
                    cur.derived = True; i += 1
                else:
                    raise SchemaError('%s: unknown attribute %s' % (where, t[i]))
            continue
        if cur is None:
            raise SchemaError('%s: %s outside a version block' % (where, word))
        if word in ('without', 'width', 'type', 'rename', 'nokey') or (word == 'key' and cur.derived):
            if not cur.derived:
                raise SchemaError('%s: %s only in a derived block' % (where, word))
            cur.changes.append((word, t[1:], where))
        elif word == 'field' and not cur.derived:
            parse_field_line(cur, t, where)
        elif word == 'key':
            parse_key_line(cur, t, where)
        else:
            raise SchemaError('%s: unknown line %s' % (where, word))
    return versions


def derive(v, current):
    """The fields and keys of a derived block: the current ones changed as it says."""
    import copy
    fields = [copy.copy(f) for f in current.fields]
    named = lambda name: next((f for f in fields if f.name == name), None)
    keys = [(k.name, k.flags, k.description, k.index_name,
             [(current.fields[i].name, d) for i, d in k.components]) for k in current.keys]
    added = []
    for word, args, where in v.changes:
        if word == 'key':
            added.append((['key'] + args, where))
            continue
        if word == 'nokey':
            for name in args:
                if not any(k[0] == name for k in keys):
                    raise SchemaError('%s: %s has no key %s' % (where, current.label, name))
                keys = [k for k in keys if k[0] != name]
            continue
        if word == 'without':
            for name in args:
                if named(name) is None:
                    raise SchemaError('%s: %s has no field %s' % (where, current.label, name))
                fields = [f for f in fields if f.name != name]
            continue
        if len(args) != 2 or named(args[0]) is None:
            raise SchemaError('%s: %s FIELD %s names no field of %s' % (where, word, 'NAME' if word == 'rename' else 'TYPE', current.label))
        old = named(args[0])
        if word == 'rename':
            old.name, old.layout_name = args[1], ''
        else:
            changed = Field(old.name, args[1], where)
            changed.description, changed.picture = old.description, old.picture
            fields[fields.index(old)] = changed
    v.fields = fields
    for name, flags, desc, index_name, comps in keys:
        indexes = []
        for fname, d in comps:
            i = v.field(fname)
            if i is None:
                raise SchemaError('%s: key %s needs %s, which the version leaves out (nokey it)' % (v.where, name, fname))
            indexes.append((i, d))
        v.keys.append(Key(name, flags, desc, index_name, indexes))
    for t, where in added:
        parse_key_line(v, t, where)


def stored_layout(fields):
    """What the storage layer compares when it opens a file: the columns and their kinds."""
    return tuple((f.name, 'BLOB' if f.kind == 'BLOB' else f.kind, f.width, f.places) for f in fields)


def resolve_versions(versions, by_label):
    seen = {}
    for v in versions:
        current = by_label.get(v.label)
        if current is None or current.alias_of:
            raise SchemaError('%s: %s is no data file of the schema' % (v.where, v.label))
        v.prefix = current.prefix
        if v.derived:
            derive(v, current)
        total = sum(x.width for x in v.fields)
        if v.length is None or total != v.length:
            raise SchemaError('%s: version %d of %s declares length %s but its fields take %d bytes' % (v.where, v.number, v.label, v.length, total))
        mine = seen.setdefault(v.label, {stored_layout(current.fields): 'the current declaration'})
        sig = stored_layout(v.fields)
        if sig in mine:
            raise SchemaError('%s: version %d of %s is stored as %s is' % (v.where, v.number, v.label, mine[sig]))
        if any(isinstance(k, int) and k == v.number for k in mine.values()):
            raise SchemaError('%s: version %d of %s declared twice' % (v.where, v.number, v.label))
        mine[sig] = v.number


def emit_versions(versions, out_dir):
    c = ['// Generated from the older layouts (upgrade/layouts). Do not edit.',
         '#include "upgrade/component/OlderLayouts.h"', '',
         '#include <cstdint>', '',
         '#include "platform/runtime/Decimal.h"',
         '#include "platform/runtime/FixedString.h"', '',
         'namespace upgrade {', '',
         'namespace {', '',
         'using storage::FieldType;', '',
         '// The record of each version, its length checked against the declared one.',
         '#pragma pack(push, 1)']
    for v in versions:
        c.append('struct %s_v%dRecord {' % (v.label, v.number))
        for x in v.fields:
            if x.kind != 'BLOB':
                c.append('    %s %s;' % (x.ctype(), x.name))
        c.append('};')
    c.append('#pragma pack(pop)')
    for v in versions:
        c.append('static_assert(sizeof(%s_v%dRecord) == %d, "%s version %d record length");' % (v.label, v.number, v.length, v.label, v.number))
    c.append('')
    for v in versions:
        L = '%s_v%d' % (v.label, v.number)
        c.append('// %s, version %d%s' % (v.label, v.number, (' (' + v.source + ')') if v.source else ''))
        c += field_and_key_lines(L, v.prefix, v.prefix, v.fields, v.keys)
        c.append('')
    c.append('constexpr OlderLayout table[] = {')
    for v in versions:
        L = '%s_v%d' % (v.label, v.number)
        c.append('    {%s, %d, %s, %d, %s_fields, %s},' % (cstr(v.label), v.number, cstr(v.source), v.length, L,
                                                     ('%s_keys' % L) if v.keys else '{}'))
    c.append('};')
    c.append('')
    c.append('}  // namespace')
    c.append('')
    c.append('std::span<const OlderLayout> olderLayouts() { return table; }')
    c.append('')
    c.append('}  // namespace upgrade')
    write_file(os.path.join(out_dir, 'OlderLayouts.cpp'), '\n'.join(c) + '\n')


def main():
    older = len(sys.argv) == 5 and sys.argv[1] == '--older'
    if len(sys.argv) != 3 and not older:
        sys.exit(__doc__)
    args = sys.argv[2:] if older else sys.argv[1:]
    try:
        files = parse(args[0])
        by_label, relations = resolve(files)
        if older:
            versions = parse_versions(args[1])
            resolve_versions(versions, by_label)
    except SchemaError as e:
        sys.exit('kvdgen: %s' % e)
    os.makedirs(args[-1], exist_ok=True)
    if older:
        emit_versions(versions, args[-1])
    else:
        emit(files, by_label, relations, args[-1])


if __name__ == '__main__':
    main()
