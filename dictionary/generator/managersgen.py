#!/usr/bin/env python3
"""Writes the per-file manager references of VLK01 (Vlk01Access.h): for every
data file `dict::Access::LABEL()` and `dict::Relate::LABEL()`, the calling
logical thread's access and relation managers. The file list is read from the
generated record header, so the two never disagree."""
import re
import sys


def main(records_h, out_h):
    labels = []
    in_files = False
    for line in open(records_h, encoding='utf-8'):
        if line.startswith('namespace file {'):
            in_files = True
            continue
        if in_files:
            if line.startswith('}'):
                break
            m = re.match(r'inline constexpr int (\w+) = \d+;', line)
            if m and m.group(1) != 'count':
                labels.append(m.group(1))
    out = ['// Generated from the data dictionary by managersgen.py. Do not edit.',
           '// The calling logical thread\'s managers of each data file.',
           '#pragma once', '',
           '#include "dictionary/Vlk01.h"', '',
           'namespace dict {', '', 'namespace Access {']
    out += ['inline FileAccessClass& %s() { return access(file::%s); }' % (l, l) for l in labels]
    out += ['}  // namespace Access', '', 'namespace Relate {']
    out += ['inline FileRelateClass& %s() { return relate(file::%s); }' % (l, l) for l in labels]
    out += ['}  // namespace Relate', '', '}  // namespace dict', '']
    text = '\n'.join(out)
    try:
        if open(out_h, encoding='utf-8').read() == text:
            return
    except OSError:
        pass
    with open(out_h, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
