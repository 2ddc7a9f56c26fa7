#!/usr/bin/env bash
# Installs what is needed, builds both builds and runs every test: unit tests (CTest, including
# the shell smoke tests under xvfb-run, the installed files and the interoperability checks) and
# the browser tests. In CI (CI set), or with RW_PACKAGE_TEST=1, it also builds the Debian package
# and installs, checks and removes it on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
status=0
ctest --preset native -j "${JOBS:-$(nproc)}" || status=1
if [ -n "${CI:-}" ] || [ "${RW_PACKAGE_TEST:-}" = 1 ]; then
  start=$SECONDS
  if bash tools/package.sh; then
    bash tests/package/install_package.sh build/package/rootweaver_*.deb . || status=1
  else
    status=1
  fi
  echo "package: built and tested in $((SECONDS - start)) s"
else
  echo "package: not installed here (it changes /usr); CI or RW_PACKAGE_TEST=1 does"
fi
node --test --test-concurrency=1 tests/e2e/ || status=1
exit $status
