#!/usr/bin/env bash
# Starts a private Xvfb on a free display, runs the desktop probe on it with throw-away home and
# data directories, and keeps the screenshot. CI has no display, so the test brings its own.
# Usage: run_under_xvfb.sh PROBE SCREENSHOT.png
set -euo pipefail
probe=$1 screenshot=$2
mkdir -p "$(dirname "$screenshot")"
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# -displayfd lets Xvfb pick a free display number itself and tell us which.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
display=$(tr -d '[:space:]' <"$scratch/display")
[ -n "$display" ] || { echo "Xvfb did not start:"; cat "$scratch/xvfb.log"; exit 1; }

export DISPLAY=:$display HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# WebKit's sandbox needs user namespaces, which CI containers running as root may not offer.
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
# GTK and WebKit keep process-lifetime allocations that are not this program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
timeout 150 "$probe" "$screenshot"
