#!/usr/bin/python3
"""Runs a Google Benchmark program and prints each measure's time over its floor's.

    bench/floor_ratios.py PROGRAM MEASURE/FLOOR... [-- PROGRAM'S OPTIONS]

PROGRAM's own table comes first; then one line per pair, for example
"ratio Get over Readdir: 41.2 ms against 30.1 ms, 1.37x" (real time, the floor measured in
the same run). Fails when PROGRAM fails, a benchmark reports an error, or a named one did not run.
"""

import json
import subprocess
import sys
import tempfile

MILLISECONDS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def main():
    args = sys.argv[1:]
    options = []
    if "--" in args:
        options = args[args.index("--") + 1:]
        args = args[: args.index("--")]
    if len(args) < 2:
        raise SystemExit(__doc__)
    program, pairs = args[0], [pair.split("/") for pair in args[1:]]

    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([program, f"--benchmark_out={out.name}", "--benchmark_out_format=json",
                        *options], check=True)
        runs = json.load(open(out.name))["benchmarks"]

    times = {}
    for run in runs:
        # "EndToEndFlat/min_time:2.000/real_time": the function's name comes first.
        name = run["name"].split("/")[0]
        if run.get("error_occurred"):
            raise SystemExit(f"{name}: {run.get('error_message', 'failed')}")
        if run.get("run_type", "iteration") == "iteration":
            times.setdefault(name, []).append(run["real_time"] * MILLISECONDS[run["time_unit"]])
    sys.stdout.flush()
    for measure, floor in pairs:
        if measure not in times or floor not in times:
            raise SystemExit(f"no result for {measure} or {floor}")
        # The median of the repetitions, when there are several.
        m, f = (sorted(times[name])[len(times[name]) // 2] for name in (measure, floor))
        print(f"ratio {measure} over {floor}: {m:.1f} ms against {f:.1f} ms, {m / f:.2f}x")


if __name__ == "__main__":
    main()
