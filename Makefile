# Two entry points for a fresh Debian machine:
#   make run   installs what is missing, builds, and runs the bundled example
#   make test  installs what is missing, builds, and runs every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= minimal

.PHONY: deps build test run clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# An example's grid file is made in the run folder from its grid.args.
run: build
	rm -rf $(BUILD)/run
	mkdir -p $(BUILD)/run
	cp -r examples/$(EXAMPLE)/. $(BUILD)/run/
	cd $(BUILD)/run && if [ -f grid.args ]; then ../tools/make_cartesian_grid/make_cartesian_grid $$(cat grid.args); fi
	cd $(BUILD)/run && ../apps/xur $(EXAMPLE).xrcards </dev/null

clean:
	rm -rf $(BUILD)
