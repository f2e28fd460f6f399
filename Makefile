# Thin entry points; the work is in scripts/ and the build files.
.PHONY: setup run test desktop package bench fmt lint ui server clean

BUILD_DIR ?= build/release
DATA_DIR ?= $(CURDIR)/.data
LISTEN ?= 127.0.0.1:8080
# The build kind of the web app: development (the default here) or production.
UI_MODE ?= development
# `make package`: the API base URL built into the packaged web app and desktop program (empty: ui/.env).
API_URL ?=

setup:
	@scripts/setup

ui: setup
	cd ui && npx vite build --mode $(UI_MODE) --logLevel warn

server: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD_DIR) --target corvane-server

run: ui server
	@mkdir -p $(DATA_DIR)
	exec $(BUILD_DIR)/server/corvane-server --listen $(LISTEN) --data-dir $(DATA_DIR) --web-root ui/dist

test: setup
	@scripts/test

desktop: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD_DIR) --target corvane-desktop
	$(BUILD_DIR)/host/corvane-desktop

# The Debian packages corvane-server and corvane-desktop, into $(BUILD_DIR)/packages/; API_URL=…
# (https://host/v7) names the server the packaged web app and desktop program call.
package: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_HOST=ON -DCORVANE_UI_MODE=production \
		-DCORVANE_API_URL=$(API_URL) >/dev/null
	cmake --build $(BUILD_DIR) --target corvane-server corvane-desktop corvane-desktop-icons
	cd $(BUILD_DIR) && cpack -G DEB

bench: setup
	@scripts/bench

fmt: setup
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')
	ui/node_modules/.bin/prettier --write ui recorder e2e --ignore-path ui/.prettierignore

lint: setup
	cd ui && npx tsc -b && npx eslint .
	cd recorder && npx tsc --noEmit && npx eslint .
	cd e2e && npx tsc --noEmit
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.hpp')
# The compile commands carry GCC-only warning flags (-Wno-restrict) that clang does not know.
	run-clang-tidy -p $(BUILD_DIR) -j $$(nproc) -quiet -extra-arg=-Wno-unknown-warning-option $$(git ls-files 'server/src/*.cpp' 'host/src/*.cpp' | sed 's|^|$(CURDIR)/|;s|\.|\\.|g;s|$$|$$|')

clean:
	rm -rf build ui/dist recorder/dist recorder/corvane-extension.zip
