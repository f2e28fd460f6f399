# Sourced by the desktop test and benchmark: start_xvfb SCRATCH starts a private Xvfb on a free
# display (Xvfb picks it and reports it through -displayfd), exports DISPLAY and throw-away home
# and XDG directories under SCRATCH, and stops Xvfb when the shell exits.
start_xvfb() {
  local scratch=$1
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -rf "'"$scratch"'"' EXIT
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  local display
  display=$(tr -d '[:space:]' <"$scratch/display")
  [ -n "$display" ] || { echo "Xvfb did not start:"; cat "$scratch/xvfb.log"; return 1; }
  export DISPLAY=:$display HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
  export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime NO_AT_BRIDGE=1
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # WebKit's sandbox needs user namespaces, which CI containers running as root may not offer.
  export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
}
