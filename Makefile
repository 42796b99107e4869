# Entry points for a fresh Debian machine:
#   make run   installs what is missing, builds the program and the tools (no
#              test program), and runs an example of examples/ (closed_basin
#              unless EXAMPLE=<folder> names another)
#   make test  installs what is missing, builds, and runs every test
#   make bench builds and runs the benchmarks: the flow model's (BENCH_STEPS time
#              steps, 20 by default; BENCH_ARGS=--sediment adds the sediment
#              step, --sediment=SOULSBY (or LUND-ORVA, VAN_RIJN, WATANABE, WU)
#              with that capacity formula), the same with two sediment classes
#              and the bed composition, with the salinity step, with every
#              meteorological source on, and the wave model's
#              (WAVE_RECORDS spectra, 3 by default,
#              with the column solver WAVE_ISOLV, 0 by default), and a coupled
#              run's (COUPLED_HOURS of model time in quarter hours up to 2,
#              1 by default), and the outer iterations of a tide through an
#              inlet on a triangle mesh against a run forced to the cap
#              (TIDAL_HOURS, 48 by default)
#   make bench-compare BASE=<commit>  builds BASE in a worktree under
#              $(BUILD)-base and the current tree in $(BUILD), runs the flow,
#              wave and coupled benchmarks of both alternately, three times
#              each, pinned to core BENCH_CORE (7 by default), and prints the
#              best rate of each, their ratio and the peak memories
#              (bench/compare.sh)
#   make install  builds the program and the tools (no test program, as make
#              run) and copies them into $(PREFIX)/bin (/usr/local/bin unless
#              PREFIX names another folder)
# BUILD_TYPE=RelWithDebInfo keeps debug information (Release, the default,
# is the same -O2 code without it).
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= closed_basin
BENCH_STEPS ?= 20
BENCH_ARGS ?=
WAVE_RECORDS ?= 3
WAVE_ISOLV ?= 0
COUPLED_HOURS ?= 1
TIDAL_HOURS ?= 48
PREFIX ?= /usr/local
# What an example needs: the program and the tools that make its files.
PROGRAMS = xur make_cartesian_grid make_wave_case tidal_factors

.PHONY: deps configure build test run bench bench-compare install clean

deps:
	@./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The example runs in $(BUILD)/run, made anew; its grid file is made there
# from its grid.args, or a wave-only example's depth and spectrum files from
# its case.args (the same script runs every example as a test). Only the
# program and the tools are built: the test programs are most of the build.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	./scripts/run_example.sh examples/$(EXAMPLE) $(BUILD) $(BUILD)/run

# Builds only what the benchmarks need.
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target bench_closed_basin bench_wave_plane_beach bench_coupled_beach \
	  bench_tidal_inlet
	$(BUILD)/bench/closed_basin/closed_basin $(BENCH_ARGS) $(BENCH_STEPS)
	$(BUILD)/bench/closed_basin/closed_basin --two-classes $(BENCH_STEPS)
	$(BUILD)/bench/closed_basin/closed_basin --salinity $(BENCH_STEPS)
	$(BUILD)/bench/closed_basin/closed_basin --met $(BENCH_ARGS) $(BENCH_STEPS)
	$(BUILD)/bench/wave_plane_beach/wave_plane_beach $(WAVE_RECORDS) $(WAVE_ISOLV)
	$(BUILD)/bench/coupled_beach/coupled_beach $(COUPLED_HOURS)
	$(BUILD)/bench/tidal_inlet/tidal_inlet --hours=$(TIDAL_HOURS)

# By hand only, never in CI: the figures mean something only side by side on
# a quiet core.
bench-compare: deps
	@test -n "$(BASE)" || { echo "usage: make bench-compare BASE=<commit>"; exit 2; }
	BUILD_TYPE=$(BUILD_TYPE) JOBS=$(JOBS) BENCH_STEPS=$(BENCH_STEPS) BENCH_ARGS="$(BENCH_ARGS)" \
	  WAVE_RECORDS=$(WAVE_RECORDS) WAVE_ISOLV=$(WAVE_ISOLV) COUPLED_HOURS=$(COUPLED_HOURS) \
	  ./bench/compare.sh $(BASE) $(BUILD)

# The program, the case and tide tools, the hot start comparison and the
# plots (which run with Debian's python3, /usr/bin/python3, for its h5py,
# numpy and matplotlib). Only what it copies is built, as for make run.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	install -d $(DESTDIR)$(PREFIX)/bin
	install -m 755 $(BUILD)/apps/xur $(BUILD)/tools/make_cartesian_grid/make_cartesian_grid \
		$(BUILD)/tools/make_wave_case/make_wave_case $(BUILD)/tools/tidal_factors/tidal_factors \
		tools/compare_hotstart.py tools/plot_results.py $(DESTDIR)$(PREFIX)/bin

clean:
	rm -rf $(BUILD)
