# Shared by the command-line test scripts (sourced): a scratch folder removed on exit, `fail` to
# record a failed check, and `finish` to end with the verdict.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# finish MESSAGE: exits 1 after any failure, else prints the message.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failures" >&2
    exit 1
  fi
  echo "$1"
}
