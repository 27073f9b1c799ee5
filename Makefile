# SPDX-License-Identifier: LGPL-2.1-or-later
# テノ: `make run` builds and starts it, `make test` builds and runs every test.
# `make test SAN=1` does the same under AddressSanitizer and UndefinedBehaviorSanitizer.

# What building and running the program needs (`make run`), and what the
# tests, tools and packaging add (`make test`); `make deb` needs DEB_PACKAGES.
RUN_PACKAGES := cmake g++ make pkg-config libncurses-dev libasound2-dev libpulse-dev libbrlapi-dev
TEST_PACKAGES := libgtest-dev libbenchmark-dev tmux procps clang-format groff-base man-db pulseaudio \
                 libasound2-plugins \
                 dpkg-dev lintian brltty python3 speech-dispatcher
DEB_PACKAGES := dpkg-dev lintian
SAN ?= 0
ifeq ($(SAN),1)
BUILD_DIR := build-san
CMAKE_FLAGS := -DTENO_SANITIZE=ON
else
BUILD_DIR := build
CMAKE_FLAGS :=
endif
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Every source, tracked or not; found without git, so a copy of the tree is checked too.
FORMATTED := $(shell find src tests bench tools -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)

.PHONY: run test build program configure deps format format-check licence-check bench bench-audio \
        install uninstall deb dictionaries fuzz

# テノ saves in the working directory, so it runs here rather than in the build
# directory, which a clean build would delete. Every way out of テノ but
# --help and --version has exit code 1, which is its normal end and no
# failure of make. No globbing: "?" is
# an argument of its own, not a pattern.
run: program
	@set -f; ./$(BUILD_DIR)/teno $(ARGS) || [ $$? -eq 1 ]

test: build format-check licence-check
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300

# Which packages `deps` installs: the target asked for sets them for its prerequisites.
PACKAGES = $(RUN_PACKAGES)
test build bench dictionaries fuzz bench-audio: PACKAGES = $(RUN_PACKAGES) $(TEST_PACKAGES)
deb: PACKAGES = $(RUN_PACKAGES) $(DEB_PACKAGES)

# Everything: the program, the tests, the tools and the benchmarks.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program and its data files only, beside it in the build folder.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target teno

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

# Installs what is missing when run as root; otherwise names the command to run.
deps:
	@missing=""; for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    flock /tmp/teno-apt.lock sh -c "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing"; \
	  else \
	    echo "Missing packages. Run:  sudo apt-get update && sudo apt-get install -y --no-install-recommends$$missing"; exit 1; \
	  fi; \
	fi

format:
	clang-format -i $(FORMATTED)

# Names only the files that are not formatted.
format-check:
	@[ -n "$(FORMATTED)" ] || { echo "format check: no sources found"; exit 1; }
	@clang-format --dry-run -Werror $(FORMATTED)
	@echo "format check: $(words $(FORMATTED)) files formatted"

# Every source file names its licence on its first lines (after a #! line).
LICENSED := $(shell find src tests bench tools cmake man data -type f \( -name '*.cpp' -o -name '*.h' \
              -o -name '*.sh' -o -name '*.bash' -o -name '*.cmake' -o -name '*.1' -o -name '*.5' \
              -o -name vdctrl \) 2>/dev/null | sort) CMakeLists.txt Makefile .ci/run
licence-check:
	@missing=$$(for f in $(LICENSED); do head -3 "$$f" | grep -q 'SPDX-License-Identifier: LGPL-2.1-or-later' || echo "$$f"; done); \
	if [ -n "$$missing" ]; then echo "licence check: no SPDX-License-Identifier line in:"; echo "$$missing"; exit 1; fi
	@echo "licence check: $(words $(LICENSED)) files carry the licence line"

# bench_startup times vim beside teno, for scale.
bench:
	$(MAKE) build EXTRA_PACKAGES="vim"
	cd $(BUILD_DIR) && for b in bench_*; do [ -x "$$b" ] && ./$$b; done

# The cues as heard: a private PulseAudio server with a null sink, テノ on a
# pseudo-terminal playing to it, the sink recorded (bench/audio/run.sh).
AUDIO_PACKAGES := pulseaudio pulseaudio-utils libasound2-plugins pipewire pipewire-pulse wireplumber \
                  dbus
bench-audio:
	$(MAKE) build EXTRA_PACKAGES="$(AUDIO_PACKAGES)"
	bash bench/audio/run.sh $(BUILD_DIR)

# `make install PREFIX=/usr/local DESTDIR=/tmp/stage`: the program in
# PREFIX/bin, its data in PREFIX/share/teno, vdctrl in PREFIX/libexec/teno,
# the man pages and the licence notes. The build folder keeps the list of
# what went where (cmake's manifest names the files without DESTDIR), and
# `make uninstall` removes exactly that.
PREFIX ?= /usr/local
INSTALLED_FILES := $(BUILD_DIR)/installed-files.txt
INSTALLED_FOLDERS := $(BUILD_DIR)/installed-folders.txt
install: program
	TENO_FOLDER_RECORD="$(abspath $(INSTALLED_FOLDERS))" DESTDIR="$(DESTDIR)" \
	  cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	sed 's|^|$(DESTDIR)|' $(BUILD_DIR)/install_manifest.txt >>$(INSTALLED_FILES)
	@# Run as root (sudo), the build and the install records were written by
	@# root into the user's build tree: they go back to the tree's owner, so
	@# the next `make test` can write there.
	@if [ "$$(id -u)" = 0 ]; then chown -R --reference=. $(BUILD_DIR); fi

uninstall:
	cmake -DFILES="$(INSTALLED_FILES)" -DFOLDERS="$(INSTALLED_FOLDERS)" -P cmake/uninstall.cmake

# `make deb`: teno_VERSION_ARCH.deb here, for `apt install ./teno_*.deb`,
# checked by lintian. A build of its own (the tested optimisation, hardened,
# stripped when packed), so the package never carries a sanitizer; the
# packing builds only the program.
deb: deps
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-deb -j $(JOBS) --target teno
	cd build-deb && cpack -B package
	cp build-deb/package/teno_*.deb .
	lintian --fail-on error,warning build-deb/package/teno_*.deb

# The kanji dictionaries, made again from the liblouis tables (LIBLOUIS=dir for
# others), with the characters meant where an escape is wrong. Every rule left
# out, and why, goes to $(BUILD_DIR)/teno.dic.notes and teno8.dic.notes.
LIBLOUIS ?= third_party/liblouis
DICT_CORRECTIONS = --corrections tools/louis_corrections.txt
dictionaries: build
	./$(BUILD_DIR)/teno-dict $(DICT_CORRECTIONS) six-dot $(LIBLOUIS)/ja-rokutenkanji.utb \
	  data/teno.dic 2> $(BUILD_DIR)/teno.dic.notes || { cat $(BUILD_DIR)/teno.dic.notes; exit 1; }
	./$(BUILD_DIR)/teno-dict $(DICT_CORRECTIONS) kantenji $(LIBLOUIS)/ja-kantenji.utb \
	  data/teno8.dic 2> $(BUILD_DIR)/teno8.dic.notes || { cat $(BUILD_DIR)/teno8.dic.notes; exit 1; }
	@grep -h "warning" $(BUILD_DIR)/teno.dic.notes $(BUILD_DIR)/teno8.dic.notes || true

# Random runs of テノ with every key checked, for FUZZ_SECONDS from a random
# seed, FUZZ_JOBS at once; SAN=1 runs them under the sanitizers. Each prints
# its keys per second, and a fault as a case file to keep in tests/fuzz/cases/.
# (libFuzzer needs clang, which cannot build the Shift-JIS literals.)
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 1
fuzz: build
	@seed=$$(od -An -N4 -tu4 /dev/urandom | tr -d ' '); pids=""; \
	for job in $$(seq $(FUZZ_JOBS)); do \
	  ./$(BUILD_DIR)/teno_fuzz --seed $$((seed + job)) --seconds $(FUZZ_SECONDS) & pids="$$pids $$!"; \
	done; status=0; for pid in $$pids; do wait $$pid || status=1; done; exit $$status
