#!/bin/sh
# A short run of one harness for the test suite: SECONDS of fuzzing from the corpus kept in the
# repository, with new inputs going to a scratch folder. Fails on any finding.
#   short_run.sh HARNESS CORPUS SCRATCH SECONDS
set -eu
harness=$1
corpus=$2
scratch=$3
seconds=$4
rm -rf "$scratch"
mkdir -p "$scratch/new" "$scratch/artifacts"
exec "$harness" "$scratch/new" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
  -rss_limit_mb=2048 -artifact_prefix="$scratch/artifacts/" -print_final_stats=1
