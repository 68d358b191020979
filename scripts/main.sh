#!/usr/bin/env bash
# The main job: installs what is needed, builds both plug-ins and the host, and runs the host with
# the model plug-in, headless. Arguments, when given, go to zelhost instead of the defaults.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ $# -gt 0 ]; then
  exec "$build/host/zelhost" "$@"
fi
plugin=$(find "$build/InDesignModel" -maxdepth 1 -name 'ZelModelPlugin.so' 2>/dev/null | head -n 1)
if [ -z "$plugin" ]; then
  echo "zel: built everything in $build; the model plug-in is not part of this build yet."
  exit 0
fi
exec "$build/host/zelhost" --headless --plugin "$plugin" --exit-after "${ZEL_RUN_MILLISECONDS:-5000}"
