# The README's two commands. Both first install whatever Debian packages the build needs
# (listed in .ci/packages), then configure and build in build/.
#   make run   - build the magazine alone (no test, sanitizer copy or benchmark) and run it
#   make test  - build everything and run every test; ends with ctest's summary
# JOBS=N limits how many compilers (and tests) run at once; the default is one per core.
# A compiler warning stops `make test` (WERROR=OFF lets it through), never `make run`.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR ?= OFF
PACKAGES := $(shell grep -v '^\#' .ci/packages)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: run test build configure deps bench assets-preview clean

run: configure
	cmake --build $(BUILD) -j$(JOBS) --target magazine
	$(BUILD)/issue/magazine

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

build: WERROR = ON
build: configure
	cmake --build $(BUILD) -j$(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAGAZINE_WERROR=$(WERROR)

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

assets-preview: configure
	cmake --build $(BUILD) --target assets-preview

clean:
	rm -rf $(BUILD)
