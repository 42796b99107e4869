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
    (includes marked "records" in the table excepted), or DEPS with a cycle;
  - a read of a run object's member (run.flow, r.flow, c.run->flow, ...)
    in a folder that may not include the folder of the member's record,
    unless the table's "reads" rows allow it (the member, or one record of
    a member that gathers a module's records: run.hydro.friction); and a
    "reads" row that allows a read no source makes.

A member's record is found from src/run/model_run.h: the member's type,
and among the headers model_run.h includes, the one that defines it.

Usage: check_layers.py <source root> <allow-table>
       check_layers.py --self-test
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r'xur_library\(\s*(\w+)([^)]*)\)', re.S)
MEMBER = re.compile(r'^\s*(?:\w+::)*(\w+)\s+(\w+)\s*;', re.M)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
# The names a source gives the run object besides "run": its parameters
# and members of type model_run& (model_run* or a smart pointer alike).
RUN_NAME = re.compile(r'model_run\s*>?\s*[&*]?\s*(\w+)')
LINK = re.compile(r'target_link_libraries\(\s*(\w+)\s+(?:PRIVATE|PUBLIC|INTERFACE)([^)]*)\)', re.S)


def read_table(path):
    """Returns ({folder: set of folders it may include}, set of records-only
    files, {folder: set of run members it may read from rows above it}).

    The word @above in a row stands for every folder whose row comes
    before it in the table, so that ordered rows let a folder use those
    listed above it and never one below. A row "reads <folder>: <members>"
    lets the folder read those members of the run object although their
    records stand higher; the member "*" stands for all of them, and
    "<member>.<name>" for one record (or field) of the member only.
    """
    allowed, records, groups, reads = {}, set(), {}, {}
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
        if key.startswith('reads '):
            reads.setdefault(key[len('reads '):].strip(), set()).update(rest.split())
            continue
        words = [w for word in rest.split() for w in (list(above) if word == '@above' else groups.get(word, [word]))]
        if key == 'records':
            records.update(words)
        else:
            allowed[key] = set(words) - {key}
            above.append(key)
    return allowed, records, reads


def run_members(root):
    """Maps each member of model_run to the header that defines its type.

    The member's type is read from its declaration in the struct; the
    header is the one among model_run.h's includes that defines a struct,
    class or alias of that name. A member whose type no include defines is
    an error, so that a change of model_run.h cannot hide a member.
    """
    path = os.path.join(root, 'src', 'run', 'model_run.h')
    text = open(path).read() if os.path.exists(path) else ''
    start = text.find('struct model_run {')
    if start < 0:
        return {}, ['run/model_run.h: no "struct model_run {" to read the members from']
    headers = {}
    for inc in INCLUDE.findall(text):
        inc_path = os.path.join(root, 'src', inc)
        if os.path.exists(inc_path):
            headers[inc] = COMMENT.sub('', open(inc_path).read())
    body = COMMENT.sub('', text[text.index('{', start) + 1:text.find('\n};', start)])
    members, errors = {}, []
    for line in body.splitlines():
        if line.strip() and not MEMBER.fullmatch(line.rstrip()):
            errors.append(f'run/model_run.h: "{line.strip()}" is not a member as "<type> <name>;"')
    for kind, member in MEMBER.findall(body):
        defines = re.compile(r'\b(?:struct|class)\s+' + kind + r'\b[^;]*?{|\busing\s+' + kind + r'\s*=')
        found = [inc for inc, h in sorted(headers.items()) if defines.search(h)]
        if found:
            members[member] = found[0]
        else:
            errors.append(f'run/model_run.h: no included header defines {kind}, the type of run.{member}')
    return members, errors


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


def run_reads(text):
    """The reads through the run object in one source's text: {member: the
    names read from it ('' where the member is taken whole)}."""
    text = COMMENT.sub('', text)
    names = {'run'} | set(RUN_NAME.findall(text)) - {'model_run'}
    pattern = r'(?<![\w])(?:' + '|'.join(sorted(names)) + r')\s*(?:\.|->)\s*(\w+)(?:\s*\.\s*(\w+))?'
    found = {}
    for member, name in re.findall(pattern, text):
        found.setdefault(member, set()).add(name)
    return found


def check(root, table):
    allowed, records, reads = read_table(table)
    targets = cmake_targets(root)
    folders = set(targets) | set(allowed)
    lib_folder = {lib: folder for folder, (lib, _) in targets.items()}
    errors = []
    used = {f: set() for f in folders}  # folders whose includes need linking
    members, member_errors = run_members(root)
    errors += member_errors
    excepted = {f: set() for f in reads}  # the "reads" exceptions in use

    for rel, path in sources(root):
        here = folder_of(rel, folders)
        if here is None:
            errors.append(f'{rel}: lies in no folder of the table')
            continue
        text = open(path).read()
        for member, names in sorted(run_reads(text).items()):
            if member not in members:
                continue
            there = folder_of(members[member], folders)
            if there is None or there == here or there in allowed.get(here, set()):
                continue
            granted = reads.get(here, set())
            if member in granted or '*' in granted:
                excepted[here].add(member)
                continue
            parts = {member + '.' + name for name in names if name}
            if '' not in names and parts <= granted:
                excepted[here].update(parts)
                continue
            errors.append(f'{rel}: reads run.{member}, whose record {members[member]} stands in {there}: '
                          f'{here} may not read {there}')
        for inc in INCLUDE.findall(text):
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

    for folder, allowed_reads in sorted(reads.items()):
        for member in sorted(allowed_reads - excepted.get(folder, set()) - {'*'}):
            errors.append(f'{folder}: the table lets it read run.{member} from a row above, '
                          'but none of its sources does')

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
                 'driver: frame grid hydro run\napps: driver\nrecords: run/model_run.h\n'
                 'reads met: hydro flow.v\nreads frame: hydro\n',
        'src/frame/CMakeLists.txt': 'xur_library(frame)\n',
        'src/frame/text.h': '#include "grid/grid_record.h"\n',
        'src/grid/CMakeLists.txt': 'xur_library(grid DEPS xur_frame xur_hydro)\n',
        'src/grid/grid_record.h': '#include "frame/array.h"\n#include "run/model_run.h"\n'
                                  'struct grid_geometry : grid_base {\n  int ncells;\n};\n',
        'src/hydro/hydro_standin.h': '#include "frame/real.h"\n',
        'src/hydro/hydro_standin.cpp': '#include "hydro/hydro_standin.h"\n#include "grid/grid_record.h"\n',
        'src/hydro/friction.cpp': '#include "hydro/hydro_standin.h"\n',
        'src/hydro/momentum.cpp': '#include "met/wind.h"\n#include "grid/cells.h"\n',
        'src/hydro/CMakeLists.txt': 'xur_library(hydro DEPS xur_frame xur_grid xur_met)\n',
        'src/met/CMakeLists.txt': 'xur_library(met DEPS xur_hydro)\n',
        'src/met/wind.cpp': '#include "hydro/flow_state.h"\n',
        'src/run/CMakeLists.txt': 'xur_library(run DEPS xur_frame)\n',
        'src/run/model_run.h': '#include "grid/grid_record.h"\n#include "hydro/flow_state.h"\n'
                               '#include "hydro/hydro_params.h"\n'
                               'namespace xur {\nstruct model_run {\n  grid_geometry geometry;  // cells\n'
                               '  flow_state flow;\n  xur::hydro_params hydro;\n  sal_state sal;\n  array1<real> work;\n};\n}\n',
        'src/hydro/flow_state.h': 'struct flow_state {\n  array1<real> u;\n};\n',
        'src/hydro/hydro_params.h': 'struct hydro_params;\nstruct hydro_params final {\n  real min_depth;\n};\n'
                                    '// struct sal_state {}; once lived here\n',
        # A read of the flow put back the wrong way, three ways of naming the run.
        'src/met/pressure.cpp': 'void a(model_run& run) { run.flow.u(1) = run.hydro.min_depth; }\n'
                                '// run.flow is not read here\nvoid b(stats& s) { s.flow = 1; }\n',
        'src/met/stations.cpp': 'void c(const model_run& r) { use(r.flow.u); }\n',
        'src/met/curves.cpp': 'struct ctx { model_run& run; };\nvoid d(ctx* c) { use(c->run . flow); }\n',
        # One field of the flow granted by name, and a read of it beside one that is not.
        'src/met/rain.cpp': 'void g(model_run& run) { run.flow.v(1) = 0; }\n',
        'src/met/snow.cpp': 'void h(model_run& run) { run.flow.v(1) = run.flow.u(1); }\n',
        'src/hydro/wet_dry.cpp': 'void e(model_run& run) { run.flow.u(1) = 0; }\n',
        'src/run/prev_levels.cpp': '#include "frame/array.h"\n#include "run/model_run.h"\n',
        'src/driver/CMakeLists.txt': 'xur_library(driver DEPS xur_frame xur_run xur_hydro xur_grid)\n',
        'src/driver/card_reader.cpp': '#include "hydro/hydro_standin.h"\n#include "run/model_run.h"\n'
                                      '#include "frame/a.h"\n#include "grid/g.h"\n'
                                      'void f(model_run& run) { run.flow.u(1) = 0; }\n',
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
        'met/pressure.cpp: reads run.flow, whose record hydro/flow_state.h stands in hydro',
        'met/stations.cpp: reads run.flow',
        'met/curves.cpp: reads run.flow',
        'met/snow.cpp: reads run.flow',
        'frame: the table lets it read run.hydro from a row above, but none of its sources does',
        'run/model_run.h: no included header defines sal_state, the type of run.sal',
        'run/model_run.h: "array1<real> work;" is not a member as "<type> <name>;"',
    ]
    unexpected = ['hydro_standin.cpp: includes the stand-in', 'run: its sources include',
                  'driver:', 'apps:', 'hydro/momentum.cpp', 'met/pressure.cpp: reads run.hydro', 'met/rain.cpp',
                  'hydro/wet_dry.cpp', 'driver/card_reader.cpp: reads', 'met: the table lets it',
                  'run/model_run.h: no included header defines grid_geometry',
                  'run/model_run.h: no included header defines flow_state',
                  'run/model_run.h: no included header defines hydro_params']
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
