/*
 * Runs a model case once in one go and once as a chain of legs joined by hot starts, then measures
 * the second set of outputs against the first. The runner builds the folders and card files, stops
 * at the first run that fails and returns a record of folders, card texts and results. The
 * comparison takes that record with the same case and scratch folder, picks the output files and
 * time spans, and runs an embedded Python script once per span. Totals come back through the
 * script's printed summary lines, so its print formats and the sscanf patterns here must change
 * together.
 */
#include "support/continued_runs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace xur::test {

namespace {

// The files of a folder, by their path in it.
std::vector<std::string> files_in(const std::string& folder) {
  // Paths are relative to the folder, subfolders included, so a name found in the straight folder
  // can be looked up unchanged in a continued one.
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).string());
  }
  // Directory iteration has no defined order. Sorting keeps the script's arguments, and with them
  // its report, the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// Legs count from 0 here but from 1 in the file name: leg 0 writes hot_start_1.h5, which leg 1
// reads as hot_start_name(leg - 1). compare_continued skips these files by the prefix
// "hot_start_", so the two must agree.
std::string hot_start_name(std::size_t leg) { return "hot_start_" + std::to_string(leg + 1) + ".h5"; }

}  // namespace

// An empty leg list counts as not run, which covers a case without legs. A chain that stopped
// early needs no check of its length, because the runner stops only after storing a non-zero
// status.
bool continued_runs::ran() const {
  if (straight.status != 0) return false;
  for (const run_result& r : legs) {
    if (r.status != 0) return false;
  }
  return !legs.empty();
}

// Reports the first failure in running order, with the cards that led to it. It returns "" exactly
// when ran() is true.
std::string continued_runs::failure() const {
  if (straight.status != 0) {
    return "the straight run ended with status " + std::to_string(straight.status) + "\n" + straight_card_text +
           straight.output;
  }
  for (std::size_t k = 0; k < legs.size(); ++k) {
    if (legs[k].status != 0) {
      return "leg " + std::to_string(k + 1) + " ended with status " + std::to_string(legs[k].status) + "\n" +
             (k < leg_card_texts.size() ? leg_card_texts[k] : std::string()) + legs[k].output;
    }
  }
  return legs.empty() ? "no leg ran" : "";
}

// The straight run goes first because its set_up supplies the card lines that all legs reuse.
// Results are stored as soon as each run ends, so an early return still leaves failure() enough to
// report.
continued_runs run_straight_and_continued(const scratch_dir& dir, const continued_case& c) {
  continued_runs r;
  const std::string program = program_path();
  auto write_cards = [&](const std::string& sub, const std::string& file, const std::string& own,
                         const std::string& cards) {
    // The pieces are joined as they stand, so the card text from set_up, the case, the straight
    // run and the legs must each end with a newline when not empty. END_PARAMETERS comes last,
    // after the cards that belong to one run.
    const std::string text = own + c.cards + cards + "END_PARAMETERS\n";
    dir.write(sub + "/" + file, text);
    return text;
  };

  fs::create_directories(dir.file("straight"));
  const std::string own = c.set_up("straight");
  // Listed after set_up but before the card file is written and the program starts, so the list
  // holds inputs and no outputs. compare_continued leaves these names out and excludes the card
  // file by its own name.
  r.inputs = files_in(dir.file("straight"));
  r.straight_card_text = write_cards("straight", c.card_file, own, c.straight_cards + "DURATION_RUN " + c.end + "\n");
  r.straight_folder = dir.file("straight");
  r.straight = run_program({program, c.card_file}, r.straight_folder);
  if (r.straight.status != 0) return r;

  for (std::size_t k = 0; k < c.legs.size(); ++k) {
    const continued_leg& leg = c.legs[k];
    // Fresh folders are named leg1, leg2 and so on, counting from 1. Otherwise every leg gets the
    // same folder.
    const std::string sub = c.folders == leg_folders::same ? "continued" : "leg" + std::to_string(k + 1);
    // In the shared folder only the first leg sets up the inputs. A later set_up there would write
    // the inputs again over whatever the earlier legs or before_leg left.
    if (k == 0 || c.folders == leg_folders::fresh) {
      fs::create_directories(dir.file(sub));
      // The returned card lines are dropped and those of the straight run are used instead, so
      // set_up must not return lines that depend on the folder.
      c.set_up(sub);
    }
    // runs_on_to is an end time that replaces until, not an amount added to it. With until "0.1"
    // and runs_on_to "0.15" the leg runs to 0.15 h, while its hot start is still asked for at 0.1
    // h.
    std::string cards = leg.cards + "DURATION_RUN " + (leg.runs_on_to.empty() ? leg.until : leg.runs_on_to) + "\n";
    // The last leg has no successor and so writes no hot start.
    if (k + 1 < c.legs.size()) {
      cards += "HOT_START_OUTPUT_FILE " + hot_start_name(k) + "\nHOT_START_TIME " + leg.until + "\n";
    }
    if (k > 0) {
      const std::string hot = hot_start_name(k - 1);
      // hot_starts.back() is the file of the leg before, since each leg but the last appends its
      // own after a successful run. copy_file throws if that file does not exist, so a leg that
      // ended with status 0 without writing its hot start stops the test here. In the shared
      // folder the file is already in place.
      if (c.folders == leg_folders::fresh) fs::copy_file(r.hot_starts.back(), dir.file(sub + "/" + hot));
      cards += c.start_card + " " + hot + "\n";
    }
    const std::string card_file = leg.card_file.empty() ? c.card_file : leg.card_file;
    // Legs sharing a folder and a card file name write to the same path, so this list is where
    // each leg's own text remains. It is filled before the run so that failure() can show it.
    r.leg_card_texts.push_back(write_cards(sub, card_file, own, cards));
    r.continued_folders.push_back(dir.file(sub));
    // Must come after the hot start is copied and the cards are written, and before the program
    // reads them. For the second leg k is 1 and the file is hot_start_1.h5.
    if (k > 0) c.before_leg(dir.file(sub), k);
    r.legs.push_back(run_program({program, card_file}, dir.file(sub)));
    if (r.legs.back().status != 0) return r;
    // Reached only when the leg succeeded. The path is noted without looking whether the file
    // exists.
    if (k + 1 < c.legs.size()) r.hot_starts.push_back(dir.file(sub + "/" + hot_start_name(k)));
  }
  return r;
}

comparison compare_continued(const scratch_dir& dir, const continued_case& c, const continued_runs& r,
                             const compare_options& o) {
  comparison result;
  // One leg has no join, and fewer folders than legs means the chain stopped early. The status
  // then stays -1, which is neither agreement nor difference. The exit statuses of the runs are
  // not looked at, so ask ran() first.
  if (c.legs.size() < 2 || r.continued_folders.size() != c.legs.size()) {
    result.output = "no continued run to compare";
    return result;
  }
  std::vector<std::string> files = o.files;
  // o.skip takes effect only for this automatic list, while files named in o.files are all
  // compared. The names come from the straight folder, so a file that only the continued run wrote
  // is not in the list.
  if (files.empty()) {
    const std::set<std::string> inputs(r.inputs.begin(), r.inputs.end());
    const std::set<std::string> skip(o.skip.begin(), o.skip.end());
    for (const std::string& name : files_in(r.straight_folder)) {
      // rfind with position 0 can match only at the start of the name, so it tests for the prefix.
      if (inputs.count(name) || skip.count(name) || name == c.card_file || name == "XUR_DIAG.txt" ||
          name == "XUR.lock" || name.rfind("hot_start_", 0) == 0) {
        continue;
      }
      files.push_back(name);
    }
  }
  dir.write("compare_continued.py", compare_outputs_py);

  // The spans compared: from the first join to the end in the one folder;
  // in fresh folders each continued leg's own span in its folder.
  std::vector<std::string> spans, froms, tos;  // each span's folder, start and end
  // The shared folder holds the records of all legs, so one comparison covers everything after the
  // first join: with legs to 0.1, 0.2 and 0.3 h and an end of 0.3, the span is 0.1 to 0.3.
  if (c.folders == leg_folders::same) {
    spans.push_back(r.continued_folders.back());
    froms.push_back(o.from.empty() ? c.legs.front().until : o.from);
    tos.push_back(o.to.empty() ? c.end : o.to);
  } else {
    // Starts at the second leg, since the first has no join before it. With legs to 0.1, 0.2 and
    // 0.3 h, the folder leg2 is compared from 0.1 to 0.2 and leg3 from 0.2 to 0.3. A given o.from
    // or o.to replaces that bound for every leg.
    for (std::size_t k = 1; k < c.legs.size(); ++k) {
      spans.push_back(r.continued_folders[k]);
      froms.push_back(o.from.empty() ? c.legs[k - 1].until : o.from);
      tos.push_back(o.to.empty() ? c.legs[k].until : o.to);
    }
  }
  result.status = 0;
  for (std::size_t s = 0; s < spans.size(); ++s) {
    std::vector<std::string> argv = {python3, dir.file("compare_continued.py"), "--from", froms[s], "--to", tos[s],
                                     "--tolerance"};
    std::ostringstream tol;
    // Seventeen significant digits bring a double back unchanged when the script parses it. The
    // default of six could alter the tolerance.
    tol.precision(17);
    tol << o.tolerance;
    argv.push_back(tol.str());
    // Every span gets the same expected times, so with several fresh folders they must hold for
    // each leg's span. The script splits at the last "=", so the output name may itself contain
    // one.
    for (const auto& [name, times] : o.records) {
      argv.push_back("--records");
      argv.push_back(name + "=" + times);
    }
    for (const std::string& text : o.known) {
      argv.push_back("--known");
      argv.push_back(text);
    }
    // The script takes these by position: the straight folder, the continued folder, then the
    // outputs.
    argv.push_back(r.straight_folder);
    argv.push_back(spans[s]);
    argv.insert(argv.end(), files.begin(), files.end());
    const run_result compared = run_program(argv, dir.path());
    // The first span belongs to the second leg, hence the 2.
    if (spans.size() > 1) result.output += "leg " + std::to_string(s + 2) + ":\n";
    result.output += compared.output;
    // The worst outcome is kept: 2 stands for any exit status other than 0 and 1 and is never
    // lowered, and a later 0 does not clear a 1. Exits of 1, 0 and 3 thus give 2.
    if (compared.status != 0 && result.status != 2) result.status = compared.status == 1 ? 1 : 2;
    // The summary line: "compared <n> records, largest relative difference <x> ...".
    for (const std::string& line : split_lines(compared.output)) {
      int n = 0;
      double x = 0.0;
      // Both numbers must be read for the line to count. A missing record or a wrong shape is
      // printed as "inf", which %lf accepts, so it reaches the largest difference as infinity.
      if (std::sscanf(line.c_str(), "compared %d records, largest relative difference %lf", &n, &x) == 2) {
        result.records += n;
        result.largest = std::max(result.largest, x);
      }
      // Known differences have their own line because the script takes them out before it finds
      // the largest difference and its exit status.
      if (std::sscanf(line.c_str(), "known differences %d", &n) == 1) result.known += n;
    }
  }
  return result;
}

// Each output goes to model_data if it is HDF5, otherwise to text_output. Both pair records by
// time and collect differences in found, with an infinite size for anything missing, doubled or
// misshapen, and the exit status is settled only at the end. Times may be in other units than
// hours: with an end of 0.2, a last record at 720 is taken as seconds, since 720 / 3600 = 0.2.
// Directions wrap, so 359 against 1 differs by 2. The continued text file is parsed in the mode
// found for the straight one, so both give comparable records.
const char* const compare_outputs_py = R"PY(
import sys, os, re, argparse, h5py, numpy as np
NULL = -999.0
# Times of records within this of each other (hours, 0.036 s) are one
# time: the files hold them in single precision.
SAME_TIME = 1e-5
p = argparse.ArgumentParser()
p.add_argument('--from', dest='start', type=float, required=True)
p.add_argument('--to', dest='end', type=float, default=None)
p.add_argument('--tolerance', type=float, default=1e-6)
p.add_argument('--records', action='append', default=[])
p.add_argument('--known', action='append', default=[])
p.add_argument('straight')
p.add_argument('continued')
p.add_argument('outputs', nargs='*')
args = p.parse_args()
TOL = args.tolerance
expected = {}
for item in args.records:
    name, _, times = item.rpartition('=')
    expected[name] = [float(t) for t in times.split(',') if t.strip()]
seen = {}
found = []
compared = [0]

def differs(where, rel, what):
    found.append((rel, where, what))

# The unit of an output's times: hours, or seconds, minutes or days where
# its straight run's last record stands there at the end of the span.
UNITS = (1.0, 3600.0, 60.0, 1.0 / 24.0)
def time_unit(times):
    times = [t for t in times if t is not None]
    if not times or args.end is None or max(times) <= args.end * 1.001 + SAME_TIME:
        return 1.0
    last = max(times)
    unit = min(UNITS, key=lambda u: abs(last / u - args.end))
    return unit if abs(last / unit - args.end) <= 0.01 * args.end else 1.0
def in_span(t, unit=1.0):
    t = t / unit
    return t >= args.start - SAME_TIME and (args.end is None or t <= args.end + SAME_TIME)

def compare_values(where, a, b, scale, spare=0.0, turn=None):
    a, b = np.asarray(a, dtype=np.float64), np.asarray(b, dtype=np.float64)
    if a.shape != b.shape:
        return differs(where, np.inf, 'shape %s against %s' % (a.shape, b.shape))
    set_a, set_b = a != NULL, b != NULL
    if np.any(set_a != set_b):
        return differs(where, np.inf, '%d values -999 in one run only' % np.count_nonzero(set_a != set_b))
    if not np.any(set_a):
        return
    gap = np.abs(a - b)
    if turn:
        gap = np.minimum(gap % turn, turn - gap % turn)
    excess = np.maximum(gap - spare, 0.0)[set_a]
    diff = float(np.max(excess))
    rel = diff / scale if scale > 0 else (0.0 if diff == 0 else np.inf)
    differs(where, rel, 'differs by %.3g where the largest value is %.3g' % (diff, scale))

def pair_records(where, ta, tb):
    """The records of the span: pairs (index in a, index in b); a record
    missing, doubled or extra in b is a difference."""
    unit = time_unit(ta)
    ia = [i for i, t in enumerate(ta) if in_span(t, unit)]
    ib = [i for i, t in enumerate(tb) if in_span(t, unit)]
    seen[where] = [float(tb[i]) / unit for i in ib]
    pairs = []
    used = set()
    for i in ia:
        match = [j for j in ib if abs(tb[j] - ta[i]) <= SAME_TIME * unit]
        if not match:
            differs(where, np.inf, 'record of %.6g h missing in the continued run' % (ta[i] / unit))
            continue
        if len(match) > 1:
            differs(where, np.inf, 'record of %.6g h %d times in the continued run' % (ta[i] / unit, len(match)))
        pairs.append((i, match[-1], ta[i] / unit))
        used.update(match)
    for j in ib:
        if j not in used:
            differs(where, np.inf, 'record of %.6g h in the continued run only' % (tb[j] / unit))
    return pairs

def once(where, tb, unit):
    """Records before or after the span, which pair_records does not see,
    each once as well."""
    outside = sorted(float(t) / unit for t in tb if not in_span(t, unit))
    for k, t in enumerate(outside):
        if k > 0 and t - outside[k - 1] <= SAME_TIME:
            continue
        n = sum(1 for u in outside if abs(u - t) <= SAME_TIME)
        if n > 1:
            differs(where, np.inf, 'record of %.6g h %d times in the continued run' % (t, n))

def field(where, ga, gb):
    ta = ga['Times'][()]
    if gb is None:
        if any(in_span(t, time_unit(ta)) for t in ta):
            differs(where, np.inf, 'missing in the continued run')
        return
    tb = gb['Times'][()]
    once(where, tb, time_unit(ta))
    turn = 360.0 if 'Direction' in where.rpartition('/')[2] else None
    va, vb = ga['Values'], gb['Values']
    for i, j, hours in pair_records(where, ta, tb):
        values = np.asarray(va[i], dtype=np.float64)
        scale = float(np.max(np.abs(values[values != NULL]), initial=0.0))
        at = ' at %.6g h' % hours
        compare_values(where + '/Values' + at, values, vb[j], scale, 0.0, turn)
        for name in ('Mins', 'Maxs'):
            if name in ga and name in gb and ga[name].shape[0] == len(ta) and gb[name].shape[0] == len(tb):
                compare_values(where + '/' + name + at, ga[name][i], gb[name][j], scale, 0.0, turn)
        compared[0] += 1

def model_data(name, ga, gb):
    for key, a in ga.items():
        where = name + ':' + a.name
        b = gb.get(key) if gb is not None else None
        if isinstance(a, h5py.Group):
            if 'Times' in a and 'Values' in a:
                field(where, a, b if isinstance(b, h5py.Group) and 'Times' in b else None)
            else:
                model_data(name, a, b)
        elif b is None:
            differs(where, np.inf, 'missing in the continued run')
        elif a.dtype.kind in 'fiu' and a.name != '/File Version':
            v = a[()]
            compare_values(where, v, b[()], float(np.max(np.abs(v), initial=0.0)))
    if gb is None:
        return
    # Fields of the continued run that the straight run never wrote.
    for key, b in gb.items():
        if key in ga:
            continue
        if isinstance(b, h5py.Group) and 'Times' in b:
            tb = b['Times'][()]
            if any(in_span(t, time_unit(tb)) for t in tb):
                differs(name + ':' + b.name, np.inf, 'written by the continued run only')

def numbers(line):
    words = line.replace(',', ' ').split()
    try:
        return [float(w) for w in words], [unit_of(w) for w in words]
    except ValueError:
        return None

def unit_of(word):
    mantissa, _, exponent = word.upper().partition('E')
    decimals = len(mantissa.partition('.')[2])
    return 10.0 ** (int(exponent or 0) - decimals)

def header_time(line):
    m = re.match(r'\s*TS\s+\S+\s+(\S+)', line) or re.search(r'\bt\s*=\s*"?\s*([-+0-9.eE]+)', line)
    return float(m.group(1)) if m else None

def text_records(path, series=None):
    """The records of a text output, each (time, values, units, size), and
    whether it is a series: in a series, the lines of numbers of one length
    that end the file, each a record led by its time (the straight run's
    rising); otherwise each block of numbers, its time on the "TS" or "t="
    header line before it (None without one) and `size` the values of each
    of its variables ("i = n"). `series` takes the straight run's reading
    for the continued run's file."""
    with open(path, errors='replace') as f:
        lines = f.read().splitlines()
    parsed = [numbers(l) for l in lines]
    runs, k = [], 0
    while k < len(lines):
        if parsed[k] is None or not parsed[k][0]:
            k += 1
            continue
        start = k
        while k < len(lines) and parsed[k] is not None:
            k += 1
        runs.append((start, k))
    if not runs:
        return [], bool(series)
    last = [parsed[i] for i in range(*runs[-1]) if parsed[i][0]]
    if series is None:
        headers = any(header_time(l) is not None or re.match(r'\s*i\s*=', l)
                      for l, r in zip(lines, parsed) if r is None)
        firsts = [r[0][0] for r in last]
        series = (not headers and all(len(r[0]) == len(last[0][0]) >= 2 for r in last) and
                  all(x < y for x, y in zip(firsts, firsts[1:])))
    if series:
        # A series continued in its folder may hold its header again at
        # the join: the runs of rows before it, after lines of the header
        # only, are the series too.
        head = set(lines[:runs[0][0]])
        rows, first = list(last), runs[-1][0]
        for start, end in reversed(runs[:-1]):
            before = [parsed[i] for i in range(start, end) if parsed[i][0]]
            gap = lines[end:first]
            if not (gap and all(l in head for l in gap) and all(len(r[0]) == len(last[0][0]) for r in before)):
                break
            rows, first = before + rows, start
        return [(r[0][0], r[0][1:], r[1][1:], 0) for r in rows if len(r[0]) >= 2], True
    records = []
    for start, end in runs:
        run = [r for r in parsed[start:end] if r[0]]
        time, size = None, 0
        for line in reversed(lines[max(0, start - 3):start]):
            time = header_time(line) if time is None else time
            m = re.match(r'\s*i\s*=\s*(\d+)', line)
            size = int(m.group(1)) if m and not size else size
        records.append((time, sum((r[0] for r in run), []), sum((r[1] for r in run), []), size))
    return records, False

def compare_text_record(where, ra, rb):
    _, va, ua, size = ra
    _, vb, ub, _ = rb
    if len(va) != len(vb):
        return differs(where, np.inf, '%d numbers against %d' % (len(va), len(vb)))
    # A block of several variables, each of `size` values, one after the
    # other: each variable has its own scale.
    size = size if size and len(va) % size == 0 else len(va)
    for k in range(0, len(va), size):
        part = slice(k, k + size)
        w = where + (' (variable %d)' % (k // size + 1) if size < len(va) else '')
        compare_values(w, va[part], vb[part], float(np.max(np.abs(va[part]))), np.maximum(ua[part], ub[part]))
    compared[0] += 1

def text_output(name, a, b):
    ra, series = text_records(a)
    ra = [r for r in ra if r[1]]
    timed = [r for r in ra if r[0] is not None]
    if timed:
        # Blocks without a time beside timed records are written once, at
        # the start.
        if not any(in_span(r[0], time_unit([r[0] for r in timed])) for r in timed):
            return
        if not os.path.exists(b):
            return differs(name, np.inf, 'not written by the continued run')
        rb = [r for r in text_records(b, series)[0] if r[1] and r[0] is not None]
        once(name, [r[0] for r in rb], time_unit([r[0] for r in timed]))
        for i, j, hours in pair_records(name, [r[0] for r in timed], [r[0] for r in rb]):
            compare_text_record('%s: record of %.6g h' % (name, hours), timed[i], rb[j])
        return
    if not ra:
        return
    # Blocks without their time: the last of each.
    if not os.path.exists(b):
        return differs(name, np.inf, 'not written by the continued run')
    rb = [r for r in text_records(b, series)[0] if r[1]]
    if not rb:
        return differs(name, np.inf, 'no record in the continued run')
    compare_text_record(name + ': last record', ra[-1], rb[-1])

for name in args.outputs:
    a, b = os.path.join(args.straight, name), os.path.join(args.continued, name)
    if h5py.is_hdf5(a):
        with h5py.File(a, 'r') as fa:
            if not os.path.exists(b) or not h5py.is_hdf5(b):
                model_data(name, fa, None)
                continue
            with h5py.File(b, 'r') as fb:
                model_data(name, fa, fb)
        continue
    text_output(name, a, b)
for name, times in expected.items():
    got = seen.get(name)
    if got is None:
        differs(name, np.inf, 'no records compared, expected %s' % times)
    elif len(got) != len(times) or any(abs(x - y) > SAME_TIME for x, y in zip(got, times)):
        differs(name, np.inf, 'records at %s, expected %s' % (['%.6g' % t for t in got], times))
# Differences known as yet: each that names one of the texts is told
# apart and fails nothing.
known = [f for f in found if f[0] > TOL and any(k in f[1] + ' ' + f[2] for k in args.known)]
found = [f for f in found if not (f[0] > TOL and any(k in f[1] + ' ' + f[2] for k in args.known))]
for rel, where, what in known[:12]:
    print('known: %s %s (%.3g of it)' % (where, what, rel))
print('known differences %d' % len(known))
found.sort(key=lambda f: -f[0])
over = [f for f in found if f[0] > TOL]
for rel, where, what in over[:12]:
    print('%s %s (%.3g of it)' % (where, what, rel))
if len(over) > 12:
    print('and %d more' % (len(over) - 12))
largest = found[0][0] if found else 0.0
print('compared %d records, largest relative difference %.3g%s' %
      (compared[0], largest, (' in ' + found[0][1]) if found else ''))
sys.exit(1 if largest > TOL else 0)
)PY";

}  // namespace xur::test
