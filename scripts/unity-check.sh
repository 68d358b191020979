#!/usr/bin/env bash
# Shows every name clash that the unity build could meet: configures a build folder in which each
# target is one unity unit (build-unity-check/, or $ZEL_UNITY_CHECK_DIR) and compiles those units for
# syntax only. Run it after merging branches that add sources to the same target; see the unity notes
# in cmake/ZelTargets.cmake for how a clash is mended. An argument, when given, is a regular
# expression: only the targets whose unity units' paths match it are checked (e.g. 'session_tests').
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_UNITY_CHECK_DIR:-$root/build-unity-check}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_UNITY_BUILD=ON -DZEL_PRECOMPILED_HEADERS=OFF \
  -DZEL_UNITY_BATCH_SIZE=0 >/dev/null
cmake --build "$build" --target soap_generated >/dev/null
python3 - "$build" "${1:-}" <<'PY'
import concurrent.futures, json, os, re, shlex, subprocess, sys

build, only = sys.argv[1], sys.argv[2]
units = []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    if "/Unity/unity_" not in entry["file"] or (only and not re.search(only, entry["file"])):
        continue
    args = shlex.split(entry["command"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    i = args.index("-o")
    del args[i:i + 2]
    args = [a for a in args if not a.startswith(("-g", "-O"))] + ["-fsyntax-only", "-O0", "-g0"]
    units.append((entry["directory"], entry["file"], args))

def check(unit):
    directory, name, args = unit
    run = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return name, run.returncode, run.stderr

failed = 0
with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
    for name, code, err in pool.map(check, units):
        if code != 0:
            failed += 1
            print(f"== {os.path.relpath(name, build)}\n{err}")
print(f"unity check: {len(units)} units, {failed} with errors")
sys.exit(1 if failed else 0)
PY
