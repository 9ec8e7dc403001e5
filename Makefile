# make run   - install what is missing, build, start the program
# make test  - the same set-up, then every test through CTest
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test demo bench fuzz format format-check clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/bin && ./KX_Data

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

SOURCES = git ls-files '*.h' '*.cpp'

format:
	$(SOURCES) | xargs clang-format -i

# Fails when a file differs from .clang-format
format-check: deps
	$(SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD)

bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/startup_bench
	$(BUILD)/bench/export_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/report_bench
	$(BUILD)/bench/restore_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/import_bench

# Fuzz targets for the device reply decoders and the import (clang with libFuzzer); run e.g.
#   build/fuzz/fuzz_import -max_total_time=600 build/fuzz/corpus_import
fuzz: deps
	bash fuzz/build.sh $(BUILD)/fuzz

# make demo [KIND=cows|sheep|pigs] - KX_Data with a simulated device holding sample animals
demo: build
	BUILD=$(BUILD) bash scripts/demo.sh $(KIND)
