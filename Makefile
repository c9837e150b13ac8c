# Quillmoor: the two commands of the README are `make run` and `make test`.
JOBS      ?= $(shell nproc)
GEN       := -G Ninja
RUN_DIR   := build/release
TEST_DIR  := build/test
BENCH_DIR := build/bench
TSAN_DIR  := build/tsan
# The X server the tests share; those that drive a window start their own (tools/with-xvfb.sh).
XVFB      := xvfb-run -a -s "-screen 0 1600x900x24"
# The test build compiles with clang: with the sanitizers on it takes half of GCC's time.
# `make test TEST_CC=gcc TEST_CXX=g++` builds it with GCC.
TEST_CC   ?= clang
TEST_CXX  ?= clang++

# The test environment: Mesa's software OpenGL, SDL's silent audio driver and the sanitizer
# options. Only the test, benchmark and CI targets (and what they start) get it; `make run` and
# `make server` start the programs with the machine's own OpenGL and sound.
TEST_TARGETS := test test-build test-run bench tsan
$(TEST_TARGETS): export LIBGL_ALWAYS_SOFTWARE := 1
# intercept_tls_get_addr=0: the leak checker's walk over the dynamic TLS of libraries loaded at run
# time (Mesa's, ALSA's) can read a stale block and crash at exit; static TLS is still scanned.
$(TEST_TARGETS): export ASAN_OPTIONS  := detect_leaks=1:abort_on_error=0:strict_string_checks=0:detect_odr_violation=0:intercept_tls_get_addr=0
$(TEST_TARGETS): export LSAN_OPTIONS  := suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0
$(TEST_TARGETS): export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
$(TEST_TARGETS): export SDL_AUDIODRIVER ?= dummy
# No D-Bus: SDL's video start would open the session and system buses, and libdbus leaves a read
# buffer that the leak checker must then match against its suppressions, which costs the
# external symbolizer a read of the whole executable's debug information in every process that
# opens a window (about a second of processor time each). Nothing under test talks to D-Bus.
$(TEST_TARGETS): export DBUS_SESSION_BUS_ADDRESS := unix:path=/dev/null/no-bus
$(TEST_TARGETS): export DBUS_SYSTEM_BUS_ADDRESS  := unix:path=/dev/null/no-bus
# Mesa's software renderer keeps the shaders it compiled on disk; in the test build's folder every
# test process after the first reads its window's shaders back instead of compiling them (about
# 0.7 s of processor time per end-to-end case), whether or not the home folder's cache is writable.
test test-run: export MESA_SHADER_CACHE_DIR := $(CURDIR)/$(TEST_DIR)/mesa-shader-cache
# The software renderer draws on each test's own thread rather than on a pool of one thread per
# core: the suite runs several tests per core, and the pool's hand-offs cost more than they win.
# The pictures are the same.
test test-run: export LP_NUM_THREADS := 0

SERVER_ARGS ?= --https_port=8443 --tcp_port=8444 --shard_code=this
# Options for the local game server `make run` starts; `make server` passes them after SERVER_ARGS
# (a later option of the same name wins).
DEVSERVER_ARGS ?=

.PHONY: deps run build server test test-build test-run bench tsan clean

deps:
	@bash tools/deps.sh

# Configured once: the build files regenerate themselves when a CMakeLists.txt changes, so that a
# `make run` with nothing changed goes straight to the client.
$(RUN_DIR)/build.ninja:
	cmake -S . -B $(RUN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF

# The build keeps to the layers: after each build that compiled something, the layer check reads
# its compiler's record (the release options, NDEBUG among them, can open other files than the
# test build's), and the build fails on a violation. Its link check (qm_toolkit_link_check) fails
# the build on a call from the toolkit into the game tier.
build: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS)
	@if [ ! -e $(RUN_DIR)/layers.checked ] || [ -n "$$(find $(RUN_DIR)/.ninja_deps ARCHITECTURE.md tools/check-layers.py -newer $(RUN_DIR)/layers.checked)" ]; then \
	  python3 tools/check-layers.py --root . --build $(RUN_DIR) --ninja ninja && touch $(RUN_DIR)/layers.checked; \
	fi

run: build
	@DEVSERVER_ARGS="$(DEVSERVER_ARGS)" exec bash tools/run-with-server.sh $(RUN_DIR)/bin $(ARGS)

server: build
	exec $(RUN_DIR)/bin/quillmoor-devserver $(SERVER_ARGS) $(DEVSERVER_ARGS)

test: deps
	$(MAKE) test-build
	$(MAKE) test-run

# The two halves of `make test` (tools/build-time.sh times them apart).
test-build:
	cmake -S . -B $(TEST_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_CLIENT=ON -DQM_SHARED_LIBS=ON -DQM_WERROR=ON \
	  -DCMAKE_C_COMPILER=$(TEST_CC) -DCMAKE_CXX_COMPILER=$(TEST_CXX)
	cmake --build $(TEST_DIR) -j $(JOBS)

# CTEST_ARGS narrows the run, for example CTEST_ARGS="-R devserver".
CTEST_ARGS ?=
# The end-to-end cases spend about a third of their time waiting on the double and the window:
# half as many tests again as cores, and at least two more, keeps the cores busy (on two cores -j3
# took 18 % less time than -j2 over forty end-to-end cases, and the whole suite at -j4 5 % less
# than at -j3).
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + ($(JOBS) / 2 > 2 ? $(JOBS) / 2 : 2) )))
# A failed case runs once more; the run ends with the list of the cases that passed only on their
# retry (tools/ctest-retries.py), then ctest's summary again.
test-run:
	bash tools/ctest-run.sh $(TEST_DIR) $(XVFB) ctest --output-on-failure --repeat until-pass:2 -j $(TEST_JOBS) $(CTEST_ARGS)

# BENCH names the benchmarks to build and run (each word picks the executables whose name holds
# it), for example `make bench BENCH="amf chat_panel"`; empty, all of them. BENCH_ARGS goes to
# every executable, for example BENCH_ARGS=--benchmark_filter=Burst. Figures print one a line.
BENCH ?=
bench: deps
	cmake -S . -B $(BENCH_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=ON
	@python3 tools/bench.py $(BENCH_DIR) $(JOBS) $(BENCH)

tsan: deps
	cmake -S . -B $(TSAN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DQM_TSAN=ON -DQM_BUILD_CLIENT=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS) -L tsan

clean:
	rm -rf build
