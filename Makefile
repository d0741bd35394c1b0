# The two everyday commands: `make run` starts the program, `make test` runs the whole suite.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test package deps configure build clean web test-arm64

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel

run: build
	$(BUILD_DIR)/desktop/velantor

# The browser tests among them open the page that `make web` builds.
test: build web
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel 2

# The Debian package, left as $(BUILD_DIR)/velantor_<version>_<arch>.deb.
package: build web
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)

# The model for WebAssembly with Debian's emscripten, configured with emcmake in $(WEB_DIR):
# $(WEB_DIR)/velantor-model.js runs under node. Emscripten's cache is $(WEB_DIR)/emscripten-cache,
# links to the libraries Debian built plus whatever a build adds, so nothing is cached outside the
# build folders. The web page builds in the same configuration.
WEB_DIR ?= build-web
WEB_CACHE = $(CURDIR)/$(WEB_DIR)/emscripten-cache
# NODE_PATH: Debian keeps the JavaScript modules emscripten needs (acorn) in /usr/share/nodejs.
WEB_ENV = EM_CACHE=$(WEB_CACHE) EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs

web: deps
	@if [ ! -e $(WEB_CACHE)/sysroot_install.stamp ]; then \
	  mkdir -p $(WEB_CACHE) && system=$$(em-config CACHE) && \
	  cp -rs $$system/sysroot $$system/build $(WEB_CACHE)/ && \
	  cp $$system/sysroot_install.stamp $(WEB_CACHE)/; fi
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DVELANTOR_MODEL_ONLY=ON -DBUILD_TESTING=OFF >/dev/null
	$(WEB_ENV) cmake --build $(WEB_DIR) --parallel 3

# The model, its tests and velantor-model cross-built for ARM64 in $(ARM64_DIR) and run under
# qemu-aarch64, googletest built from Debian's sources; the comparison with velantor-cli takes the
# runner of $(BUILD_DIR). Too slow for `make test`.
ARM64_DIR ?= build-arm64

test-arm64: build
	@cmake -S . -B $(ARM64_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DVELANTOR_MODEL_ONLY=ON \
	  -DVELANTOR_GTEST_SOURCE=/usr/src/googletest \
	  -DVELANTOR_REFERENCE_CLI=$(CURDIR)/$(BUILD_DIR)/velantor-cli/velantor-cli >/dev/null
	@cmake --build $(ARM64_DIR) --parallel 3
	cd $(ARM64_DIR) && ctest --output-on-failure --parallel 3
