#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour sanitizers, project
# tools/fuzz/CMakeLists.txt) and runs them from the corpus kept in the repository.
#   tools/fuzz/run.sh [NAME|all] [seconds per harness, default 120] [extra libFuzzer options]
#   NAME: xml, container, gedcom, encrypted or draw.
# Builds into build/fuzz; inputs found during the run go to build/fuzz/corpus-NAME, crashes to
# build/fuzz/artifacts-NAME. The corpus in tools/fuzz/corpus/NAME is only read; to take new
# inputs into it, minimise them with merge.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${RW_FUZZ_BUILD:-$root/build/fuzz}
which=${1:-all}
seconds=${2:-120}
shift $(( $# < 2 ? $# : 2 ))
cxx=${CXX_FUZZ:-clang++-14}
harnesses=(xml container gedcom encrypted draw)
[ "$which" = all ] || harnesses=("$which")

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" >/dev/null
cmake --build "$out" -j "${JOBS:-2}" --target "${harnesses[@]/#/fuzz_}"

for name in "${harnesses[@]}"; do
  mkdir -p "$out/corpus-$name" "$out/artifacts-$name" "$here/corpus/$name"
  echo "running fuzz_$name for ${seconds}s"
  "$out/fuzz_$name" "$out/corpus-$name" "$here/corpus/$name" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/artifacts-$name/" -print_final_stats=1 "$@"
done
