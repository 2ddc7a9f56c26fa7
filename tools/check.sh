#!/usr/bin/env bash
# Installs what is needed, builds both builds and runs every test: unit tests (CTest, including
# the shell smoke tests under xvfb-run and the interoperability checks) and the browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
status=0
ctest --preset native -j "${JOBS:-$(nproc)}" || status=1
node --test --test-concurrency=1 tests/e2e/ || status=1
exit $status
