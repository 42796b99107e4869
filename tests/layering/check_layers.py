#!/usr/bin/env python3
"""Checks that the code keeps its layers.

Reads every '#include "<folder>/..."' of the sources under src/ and apps/
and fails on:
  - an include of another folder that the allow-table does not list for the
    including folder;
  - an include of a stand-in header ("*_standin.h") from anywhere but the
    driver, the run object or the stand-in's own source;
  - a module header outside run/ that includes the run object instead of
    declaring it;
  - a library whose CMake DEPS differ from the folders its sources include
    (includes marked "records" in the table excepted), or DEPS with a cycle.

Usage: check_layers.py <source root> <allow-table>
       check_layers.py --self-test
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r'xur_library\(\s*(\w+)([^)]*)\)', re.S)
LINK = re.compile(r'target_link_libraries\(\s*(\w+)\s+(?:PRIVATE|PUBLIC|INTERFACE)([^)]*)\)', re.S)


def read_table(path):
    """Returns ({folder: set of folders it may include}, set of records-only files).

    The word @above in a row stands for every folder whose row comes
    before it in the table, so that ordered rows let a folder use those
    listed above it and never one below.
    """
    allowed, records, groups = {}, set(), {}
    above = []  # the folders of the rows read so far, for @above
    for raw in open(path):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        if line.startswith('@'):
            name, _, rest = line.partition('=')
            groups[name.strip()] = rest.split()
            continue
        key, _, rest = line.partition(':')
        key = key.strip()
        words = [w for word in rest.split() for w in (list(above) if word == '@above' else groups.get(word, [word]))]
        if key == 'records':
            records.update(words)
        else:
            allowed[key] = set(words) - {key}
            above.append(key)
    return allowed, records


def cmake_targets(root):
    """Maps each folder with a library (and apps) to (target, xur_* DEPS)."""
    targets = {}
    for base in ('src', 'apps'):
        for dirpath, _, files in os.walk(os.path.join(root, base)):
            if 'CMakeLists.txt' not in files:
                continue
            text = open(os.path.join(dirpath, 'CMakeLists.txt')).read()
            rel = os.path.relpath(dirpath, os.path.join(root, 'src')) if base == 'src' else 'apps'
            m = LIBRARY.search(text)
            if m:
                deps = re.search(r'DEPS((?:\s+xur_\w+)*)', m.group(2))
                targets[rel] = ('xur_' + m.group(1), set(deps.group(1).split()) if deps else set())
            else:
                m = LINK.search(text)
                if m:
                    targets[rel] = (m.group(1), {w for w in m.group(2).split() if w.startswith('xur_')})
    return targets


def sources(root):
    for base in ('src', 'apps'):
        for dirpath, _, files in os.walk(os.path.join(root, base)):
            for f in sorted(files):
                if f.endswith(('.h', '.cpp')):
                    path = os.path.join(dirpath, f)
                    yield os.path.relpath(path, os.path.join(root, 'src')) if base == 'src' \
                        else os.path.join('apps', f), path


def folder_of(rel, folders):
    """The longest known folder that holds the file (or the included path)."""
    best = None
    for f in folders:
        if rel.startswith(f + '/') and (best is None or len(f) > len(best)):
            best = f
    return best


def check(root, table):
    allowed, records = read_table(table)
    targets = cmake_targets(root)
    folders = set(targets) | set(allowed)
    lib_folder = {lib: folder for folder, (lib, _) in targets.items()}
    errors = []
    used = {f: set() for f in folders}  # folders whose includes need linking

    for rel, path in sources(root):
        here = folder_of(rel, folders)
        if here is None:
            errors.append(f'{rel}: lies in no folder of the table')
            continue
        for inc in INCLUDE.findall(open(path).read()):
            name = os.path.basename(inc)
            own = os.path.basename(rel) == name.replace('.h', '.cpp')
            if name.endswith('_standin.h') and here not in ('driver', 'run') and not own:
                errors.append(f'{rel}: includes the stand-in "{inc}": only driver and run may')
            there = folder_of(inc, folders)
            if there is None or there == here:
                continue
            if there not in allowed.get(here, set()):
                errors.append(f'{rel}: includes "{inc}": {here} may not include {there}')
            if inc == 'run/model_run.h' and rel.endswith('.h'):
                errors.append(f'{rel}: a header names the run object by a forward declaration only')
            if rel not in records:
                used[here].add(there)

    for folder, (lib, deps) in sorted(targets.items()):
        want = {targets[f][0] for f in used.get(folder, ()) if f in targets}
        unknown = {d for d in deps if d not in lib_folder}
        for d in sorted(unknown):
            errors.append(f'{folder}: DEPS names {d}, which no folder builds')
        for d in sorted(want - deps):
            errors.append(f'{folder}: its sources include {lib_folder[d]} but DEPS lacks {d}')
        for d in sorted(deps - want - unknown):
            errors.append(f'{folder}: DEPS names {d} but its sources include nothing of {lib_folder[d]}')

    # A cycle in DEPS, by depth-first search.
    graph = {lib: deps for lib, deps in targets.values()}
    state = {}

    def visit(lib, trail):
        if state.get(lib) == 'done':
            return
        if state.get(lib) == 'open':
            errors.append('DEPS cycle: ' + ' -> '.join(trail[trail.index(lib):] + [lib]))
            return
        state[lib] = 'open'
        for d in sorted(graph.get(lib, ())):
            visit(d, trail + [lib])
        state[lib] = 'done'

    for lib in sorted(graph):
        visit(lib, [])
    return errors


def self_test():
    """The checker on a small tree with one fault of each kind."""
    files = {
        'table': 'frame:\ngrid: frame\nmet: run @above\nhydro: run @above\nrun: frame grid hydro met\n'
                 'driver: frame grid hydro run\napps: driver\nrecords: run/model_run.h\n',
        'src/frame/CMakeLists.txt': 'xur_library(frame)\n',
        'src/frame/text.h': '#include "grid/grid_record.h"\n',
        'src/grid/CMakeLists.txt': 'xur_library(grid DEPS xur_frame xur_hydro)\n',
        'src/grid/grid_record.h': '#include "frame/array.h"\n#include "run/model_run.h"\n',
        'src/hydro/hydro_standin.h': '#include "frame/real.h"\n',
        'src/hydro/hydro_standin.cpp': '#include "hydro/hydro_standin.h"\n#include "grid/grid_record.h"\n',
        'src/hydro/friction.cpp': '#include "hydro/hydro_standin.h"\n',
        'src/hydro/momentum.cpp': '#include "met/wind.h"\n#include "grid/cells.h"\n',
        'src/hydro/CMakeLists.txt': 'xur_library(hydro DEPS xur_frame xur_grid xur_met)\n',
        'src/met/CMakeLists.txt': 'xur_library(met DEPS xur_hydro)\n',
        'src/met/wind.cpp': '#include "hydro/flow_state.h"\n',
        'src/run/CMakeLists.txt': 'xur_library(run DEPS xur_frame)\n',
        'src/run/model_run.h': '#include "grid/grid_record.h"\n#include "hydro/flow_state.h"\n',
        'src/run/prev_levels.cpp': '#include "frame/array.h"\n#include "run/model_run.h"\n',
        'src/driver/CMakeLists.txt': 'xur_library(driver DEPS xur_frame xur_run xur_hydro xur_grid)\n',
        'src/driver/card_reader.cpp': '#include "hydro/hydro_standin.h"\n#include "run/model_run.h"\n'
                                      '#include "frame/a.h"\n#include "grid/g.h"\n',
        'apps/CMakeLists.txt': 'target_link_libraries(xur PRIVATE xur_driver)\n',
        'apps/main.cpp': '#include "driver/model_main.h"\n',
    }
    expected = [
        'frame/text.h: includes "grid/grid_record.h": frame may not include grid',
        'grid/grid_record.h: includes "run/model_run.h": grid may not include run',
        'grid/grid_record.h: a header names the run object by a forward declaration only',
        'hydro/friction.cpp: includes the stand-in',
        'frame: its sources include grid but DEPS lacks xur_grid',
        'grid: DEPS names xur_hydro but its sources include nothing of hydro',
        'DEPS cycle: xur_grid -> xur_hydro -> xur_grid',
        'met/wind.cpp: includes "hydro/flow_state.h": met may not include hydro',
    ]
    unexpected = ['hydro_standin.cpp: includes the stand-in', 'run: its sources include',
                  'driver:', 'apps:', 'hydro/momentum.cpp']
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, 'w').write(text)
        errors = check(root, os.path.join(root, 'table'))
    missed = [e for e in expected if not any(x.startswith(e) for x in errors)]
    wrong = [x for x in errors if any(x.startswith(u) for u in unexpected)]
    for m in missed:
        print('self-test: not caught:', m)
    for w in wrong:
        print('self-test: caught wrongly:', w)
    if missed or wrong:
        print('\n'.join(['self-test errors were:'] + errors))
        return 1
    print(f'self-test: {len(expected)} faults caught')
    return 0


def main(argv):
    if argv[1:] == ['--self-test']:
        return self_test()
    if len(argv) != 3:
        print(__doc__)
        return 2
    errors = check(argv[1], argv[2])
    for e in errors:
        print(e)
    if errors:
        print(f'{len(errors)} layering fault(s); the allowed directions are in {argv[2]}')
        return 1
    print('layers kept')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
