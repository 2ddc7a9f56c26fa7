#!/usr/bin/env bash
# Takes what a fuzz run found into the corpus kept in the repository: of the inputs in
# build/fuzz/corpus-NAME, only those that reach code (edges) tools/fuzz/corpus/NAME does not
# reach yet are copied there; counting how often an edge runs is left to the long runs, which
# keeps the corpus small.
#   tools/fuzz/merge.sh NAME   (after tools/fuzz/run.sh NAME)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${RW_FUZZ_BUILD:-$root/build/fuzz}
name=$1
mkdir -p "$here/corpus/$name"
"$out/fuzz_$name" -merge=1 -use_counters=0 -max_len=65536 -timeout=60 -rss_limit_mb=2048 \
  "$here/corpus/$name" "$out/corpus-$name"
echo "corpus $name: $(ls "$here/corpus/$name" | wc -l) files, $(cat "$here/corpus/$name"/* | wc -c) bytes"
