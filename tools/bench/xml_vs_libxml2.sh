#!/usr/bin/env bash
# The batch tool against libxml2 on the same 10 MB GenoPro document, as a user runs them: the
# medians of `rootweaver-cli convert doc.xml out.xml` and of `xmllint --output out.xml doc.xml`
# (bench_xml's cli_convert/10 and xmllint_output/10, interleaved, each in a new process), their
# ratio, and the peak memory of `rootweaver-cli info` per byte of the file.
#   tools/bench/xml_vs_libxml2.sh [path/to/bench_xml] [repetitions]   (default build/native/bin/bench_xml, 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build/native/bin/bench_xml}
repetitions=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --benchmark_filter='^(cli_convert|xmllint_output|cli_info)/10/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/runs.json"

python3 - "$work/runs.json" <<'PY'
import json, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
def median(name):
    return next(b for b in runs if b["run_name"].startswith(name) and b.get("aggregate_name") == "median")

ours, lint, info = median("cli_convert/10"), median("xmllint_output/10"), median("cli_info/10")
for b in (ours, lint, info):
    assert b["time_unit"] == "ms", b["time_unit"]
print(f"rootweaver-cli convert, median wall: {ours['real_time']:.1f} ms (CPU {ours['cpu_ms']:.1f} ms)")
print(f"xmllint --output, median wall:       {lint['real_time']:.1f} ms (CPU {lint['cpu_ms']:.1f} ms)")
print(f"ratio (rootweaver / xmllint):        wall {ours['real_time'] / lint['real_time']:.2f}, CPU {ours['cpu_ms'] / lint['cpu_ms']:.2f}")
print(f"rootweaver-cli info, peak memory over a tiny document: {info['peak_over_file']:.2f} times the file")
PY
