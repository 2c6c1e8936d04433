# A thin front for CMake that first installs whatever is missing.

JOBS ?= $(shell nproc)
PACKAGES = g++ cmake python3-pip libsundials-dev libfftw3-dev libreadline-dev \
           libgtest-dev libgmock-dev gnuplot-nox netpbm
SOURCES = $(shell find src tests bench -name '*.cpp' -o -name '*.h')
CTEST = ctest --output-on-failure --no-tests=error --parallel $(JOBS)
MAKEFLAGS += --no-print-directory

.PHONY: all configure run bench test test-sanitized check-format format clean

all: configure
	cmake --build build --parallel $(JOBS)

configure:
	@cmake/install-packages.sh $(PACKAGES)
	cmake -S . -B build

# On a copy, because a model that has reached its end would resume there and print nothing.
run: configure
	cmake --build build --parallel $(JOBS) --target durvo durvo-trj
	@rm -rf build/run && mkdir build/run && cp examples/oscillator.ijs build/run
	build/bin/durvo build/run/oscillator.ijs

bench: all
	build/bench/durvo-bench

test: all
	$(CTEST) --test-dir build

test-sanitized: configure
	cmake -S . -B build/sanitized -DCMAKE_BUILD_TYPE=Debug -DDURVO_DOWNLOADS="$(CURDIR)/build/downloads" \
	  -DCMAKE_CXX_FLAGS="-O1 -g1 -Werror -D_GLIBCXX_ASSERTIONS -fno-omit-frame-pointer \
	    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
	cmake --build build/sanitized --parallel $(JOBS)
	$(CTEST) --test-dir build/sanitized

check-format:
	@cmake/install-packages.sh clang-format
	@clang-format --dry-run --Werror $(SOURCES)

format:
	@cmake/install-packages.sh clang-format
	@clang-format -i $(SOURCES)

clean:
	rm -rf build
