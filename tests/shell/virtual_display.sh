# Shared by the tests that run the desktop shell under a virtual display (sourced, not run).
# A test runs twice: first outside, where it checks its tools, makes a private work folder and
# runs itself again inside a private session bus and a virtual display with fresh home folders;
# then inside, where RW_DISPLAY_INNER is 1 and RW_DISPLAY_WORK names the work folder.

# require_tools NAME TOOL...: exits 77 (skipped) when a tool is not installed.
require_tools() {
  name=$1
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$name: $tool is not installed; skipped"
      exit 77
    fi
  done
}

# require_binary NAME BINARY: exits 77 (skipped) when the program was not built.
require_binary() {
  if [ ! -x "$2" ]; then
    echo "$1: $2 was not built; skipped"
    exit 77
  fi
}

# absolute PATH: the path from the root (the inner run changes folders).
absolute() {
  if [ -d "$1" ]; then
    (cd "$1" && pwd)
  else
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  fi
}

# make_work_folder NAME: sets work to a new private folder with home/ and run/, removed on exit.
make_work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/rw-$1-XXXXXX")
  # The web view's helper processes may still be writing their caches for a moment.
  trap 'for i in 1 2 3 4 5 6 7 8 9 10; do rm -rf "$work" 2>/dev/null && break; sleep 0.5; done' EXIT
  mkdir -p "$work/home" "$work/run"
  chmod 700 "$work/run"
}

# run_inside SECONDS SCRIPT ARGS...: runs the script again inside a private session bus and a
# virtual display, with the home folders in the work folder, for at most SECONDS.
run_inside() {
  seconds=$1
  shift
  RW_DISPLAY_INNER=1 RW_DISPLAY_WORK=$work HOME=$work/home XDG_DATA_HOME=$work/home/data \
    XDG_CACHE_HOME=$work/home/cache XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/run \
    GTK_A11Y=none NO_AT_BRIDGE=1 \
    timeout "$seconds" dbus-run-session -- xvfb-run -a "$@"
}
