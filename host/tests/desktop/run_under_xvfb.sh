#!/usr/bin/env bash
# Runs the desktop probe on a private Xvfb with throw-away home and data directories, and keeps
# the screenshot. CI has no display, so the test brings its own.
# Usage: run_under_xvfb.sh PROBE SCREENSHOT.png
set -euo pipefail
probe=$1 screenshot=$2
mkdir -p "$(dirname "$screenshot")"
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$(mktemp -d)"
# GTK and WebKit keep process-lifetime allocations that are not this program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
timeout 150 "$probe" "$screenshot"
