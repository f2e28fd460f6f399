#!/usr/bin/env bash
# Runs the desktop probe on a private Xvfb with throw-away home and data directories, and keeps
# the screenshot. CI has no display, so the test brings its own. Then the API Explorer sends from
# its editor to a loopback peer without CORS headers (explorer_send.mjs), with corvane-server and
# the peer program taken from the probe's build directory; its screenshot goes beside the first.
# Usage: run_under_xvfb.sh PROBE SCREENSHOT.png
set -euo pipefail
probe=$1 screenshot=$2
mkdir -p "$(dirname "$screenshot")"
source "$(dirname "$0")/xvfb.sh"
scratch=$(mktemp -d)
start_xvfb "$scratch"
# The system's browser, as far as this test is concerned: it notes the addresses it is given.
export CORVANE_TEST_OPENED=$scratch/opened
mkdir -p "$XDG_DATA_HOME/applications"
cat >"$XDG_DATA_HOME/applications/corvane-test-browser.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Test browser
Exec=sh -c 'echo "\$1" >> $CORVANE_TEST_OPENED' sh %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/tel;
DESKTOP
cat >"$XDG_DATA_HOME/applications/mimeapps.list" <<LIST
[Default Applications]
x-scheme-handler/http=corvane-test-browser.desktop
x-scheme-handler/https=corvane-test-browser.desktop
x-scheme-handler/mailto=corvane-test-browser.desktop
x-scheme-handler/tel=corvane-test-browser.desktop
LIST
# GTK and WebKit keep process-lifetime allocations that are not this program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
status=0
timeout 150 "$probe" "$screenshot" || status=1
build=$(cd "$(dirname "$probe")/.." && pwd)
timeout 150 node "$(dirname "$0")/explorer_send.mjs" "$probe" "$build/server/corvane-server" \
  "$build/host/host_test_server" "${screenshot%.png}-explorer-send.png" || status=1
# Get Corvane inside the program: a missing installer is 404, the extension package is saved to
# the user's download folder, and an outside address reaches the system's browser.
mkdir -p "$XDG_CONFIG_HOME" && echo 'XDG_DOWNLOAD_DIR="$HOME/Downloads"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
: >"$CORVANE_TEST_OPENED"
timeout 150 "$probe" --page-script "$(dirname "$0")/header_downloads_page.js" || status=1
saved=$HOME/Downloads/corvane-extension.zip
if [ "$(head -c 2 "$saved" 2>/dev/null)" = "PK" ]; then echo "ok   the download was saved as $saved"
else echo "FAIL the extension package was not saved to $saved"; status=1; fi
for _ in $(seq 100); do grep -q 'https://example.com/get-corvane' "$CORVANE_TEST_OPENED" && break; sleep 0.1; done
if grep -q 'https://example.com/get-corvane' "$CORVANE_TEST_OPENED"; then echo "ok   open_url reached the system's browser"
else echo "FAIL open_url did not reach the system's browser"; status=1; fi
exit $status
