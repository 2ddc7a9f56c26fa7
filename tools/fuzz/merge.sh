#!/usr/bin/env bash
# Takes what a fuzz run found into the corpus kept in the repository: of the inputs in
# build/fuzz/corpus-NAME, only those that add coverage to tools/fuzz/corpus/NAME are copied there.
#   tools/fuzz/merge.sh NAME   (after tools/fuzz/run.sh NAME)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${RW_FUZZ_BUILD:-$root/build/fuzz}
name=$1
mkdir -p "$here/corpus/$name"
"$out/fuzz_$name" -merge=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  "$here/corpus/$name" "$out/corpus-$name"
echo "corpus $name: $(ls "$here/corpus/$name" | wc -l) files, $(du -sh "$here/corpus/$name" | cut -f1)"
