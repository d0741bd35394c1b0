# The two everyday commands: `make run` starts the program, `make test` runs the whole suite.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test package deps configure build clean web

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel

run: build
	$(BUILD_DIR)/app/velantor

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
