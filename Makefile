# make run   - install what building and running need (scripts/run-packages.txt), build, start
# make test  - the same plus the test tools (scripts/test-packages.txt), then every test (CTest)
# make bench - the same plus the programs measured beside ours (scripts/bench-packages.txt)
# make package - a Debian package of the installed program (build/kx-data_*.deb)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps test-deps bench-deps fuzz-deps configure build run test package screenshots demo bench fuzz fuzz-check format format-check clean

deps:
	bash scripts/install-deps.sh scripts/run-packages.txt

test-deps:
	bash scripts/install-deps.sh scripts/run-packages.txt scripts/test-packages.txt

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/bin && ./KX_Data

test: test-deps build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

package: build
	cmake --build $(BUILD) --target package

# The screenshots the program's metadata shows, taken by the installed-program test.
screenshots: test-deps build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -R tst_package
	mkdir -p resources/desktop/screenshots
	cp $(BUILD)/screenshots/main-window.png resources/desktop/screenshots/

SOURCES = git ls-files '*.h' '*.cpp'

format: test-deps
	$(SOURCES) | xargs clang-format -i

# Fails when a file differs from .clang-format
format-check: test-deps
	$(SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD)

# The office suite is installed for the benchmarks only (scripts/bench-packages.txt).
bench-deps:
	bash scripts/install-deps.sh scripts/run-packages.txt scripts/bench-packages.txt

bench: bench-deps build
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/startup_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/export_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/report_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/lists_bench
	$(BUILD)/bench/restore_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/import_bench

# Fuzz targets for the device reply decoders and the import: clang with libFuzzer, AddressSanitizer
# and UBSan, in a build folder of their own. Run them longer with e.g.
#   fuzz/run.sh build-fuzz/fuzz 600
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz-deps:
	bash scripts/install-deps.sh scripts/run-packages.txt scripts/fuzz-packages.txt

fuzz: fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON -DKX_BUILD_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_replies fuzz_import

# Builds the fuzz targets and runs each for FUZZ_SECONDS, so that they keep building and working.
fuzz-check: fuzz
	bash fuzz/run.sh $(FUZZ_BUILD)/fuzz $(FUZZ_SECONDS)

# make demo [KIND=cows|sheep|pigs] - KX_Data with a simulated device holding sample animals
demo: build
	BUILD=$(BUILD) bash scripts/demo.sh $(KIND)
