# テノ: `make run` builds and starts it, `make test` builds and runs every test.
# `make test SAN=1` does the same under AddressSanitizer and UndefinedBehaviorSanitizer.

PACKAGES := cmake g++ make pkg-config libncurses-dev libasound2-dev libgtest-dev \
            libbenchmark-dev tmux clang-format
SAN ?= 0
ifeq ($(SAN),1)
BUILD_DIR := build-san
CMAKE_FLAGS := -DTENO_SANITIZE=ON
else
BUILD_DIR := build
CMAKE_FLAGS :=
endif
JOBS := $(shell nproc 2>/dev/null || echo 2)
FORMATTED := $(shell git ls-files 2>/dev/null | grep -E '\.(cpp|h)$$')

.PHONY: run test build deps format format-check bench

run: build
	cd $(BUILD_DIR) && ./teno $(ARGS)

test: build format-check
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Installs what is missing when run as root; otherwise names the command to run.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing packages. Run:  sudo apt-get update && sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

format:
	clang-format -i $(FORMATTED)

format-check:
	clang-format --dry-run -Werror $(FORMATTED)

bench: build
	cd $(BUILD_DIR) && for b in bench_*; do [ -x "$$b" ] && ./$$b; done
