# The two set-up commands of the README. Each installs the Debian packages that are missing
# (as root: apt-get update, then apt-get install), configures and builds in build/, then plays
# or tests.
#   make play    the game: a window where there is a display, else headless autoplay
#   make test    every test under CTest

PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
	libglm-dev nlohmann-json3-dev libssl-dev libsqlite3-dev libcurl4-openssl-dev \
	libcpp-httplib-dev libsndfile1-dev libsoundtouch-dev libsdl2-dev libsdl2-ttf-dev \
	libepoxy-dev libstb-dev fonts-dejavu-core fonts-wqy-microhei libcli11-dev libfmt-dev \
	xvfb xauth libgl1-mesa-dri clang libclang-rt-14-dev

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: play test build setup clean

setup:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -ne 0 ]; then \
	    echo "These Debian packages are missing:$$missing"; \
	    echo "Run 'sudo make $(MAKECMDGOALS)' once, or install them with: sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	  echo "Installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD_DIR)/hueroll; \
	else \
	  echo "No display: playing the first song headless with the autoplay."; \
	  ./$(BUILD_DIR)/hueroll --headless --autoplay; \
	fi

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan
