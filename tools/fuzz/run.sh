#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour sanitizers) and runs
# them from the seed corpus.
#   tools/fuzz/run.sh [xml|container|all] [seconds per harness, default 120]
# Builds into build/fuzz; new corpus entries go to build/fuzz/corpus-NAME, crashes to
# build/fuzz/artifacts-NAME. The seeds in tools/fuzz/corpus/NAME stay as they are.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${RW_FUZZ_BUILD:-$root/build/fuzz}
which=${1:-all}
seconds=${2:-120}
cxx=${CXX_FUZZ:-clang++-14}
mkdir -p "$out"

model="$root/src/model/xml.cpp $root/src/model/values.cpp $root/src/model/vocabulary.cpp \
  $root/src/model/document.cpp $root/src/model/container.cpp $root/src/platform/services.cpp"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root/src"

build() {
  local name=$1 extra=$2 libs=$3
  echo "building fuzz_$name"
  # shellcheck disable=SC2086
  $cxx $flags "$here/fuzz_$name.cpp" $model $extra -o "$out/fuzz_$name" $libs
}

run() {
  local name=$1
  mkdir -p "$out/corpus-$name" "$out/artifacts-$name"
  echo "running fuzz_$name for ${seconds}s"
  "$out/fuzz_$name" "$out/corpus-$name" "$here/corpus/$name" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/artifacts-$name/" -print_final_stats=1
}

case $which in
  xml | all) build xml "" "" ;;&
  container | all) build container "$root/src/platform/native/zlib_deflate.cpp" "-lz" ;;&
  xml | all) run xml ;;&
  container | all) run container ;;
  *) ;;
esac
