#!/usr/bin/env bash
# Our XML read+write against libxml2 on the same 10 MB GenoPro document: the median of 5 runs of
# bench_xml's parse+serialize and the median of 5 runs of `xmllint --noout`, and their ratio.
#   tools/bench/xml_vs_libxml2.sh [path/to/bench_xml]   (default build/native/bin/bench_xml)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build/native/bin/bench_xml}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RW_BENCH_XML_OUT="$work/doc.xml" "$bench" --benchmark_filter='BM_ParseSerialize10MB' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/ours.json"

python3 - "$work/ours.json" "$work/doc.xml" <<'PY'
import json, statistics, subprocess, sys, time

ours = json.load(open(sys.argv[1]))
median_ours = next(b["real_time"] for b in ours["benchmarks"] if b.get("aggregate_name") == "median")
unit = next(b["time_unit"] for b in ours["benchmarks"] if b.get("aggregate_name") == "median")
assert unit == "ms", unit

doc = sys.argv[2]
size = len(open(doc, "rb").read())
runs = []
for _ in range(5):
    start = time.perf_counter()
    subprocess.run(["xmllint", "--noout", doc], check=True)
    runs.append((time.perf_counter() - start) * 1000)
median_lint = statistics.median(runs)

print(f"document: {size / 1048576:.1f} MB")
print(f"rootweaver parse+serialize median of 5: {median_ours:.1f} ms")
print(f"xmllint --noout median of 5:           {median_lint:.1f} ms")
print(f"ratio (xmllint / rootweaver):          {median_lint / median_ours:.2f}")
PY
