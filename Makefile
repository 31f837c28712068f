# make demo: the bring-up on the simulated switch. make test: every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build test unit demo clean format

all: build

deps:
	@scripts/install-deps.sh build

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test: unit

demo: build
	$(BUILD)/tools/swctl/swctl --sim -f examples/demo.swctl

format:
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
