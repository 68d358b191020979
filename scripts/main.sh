#!/usr/bin/env bash
# The main job: installs what is needed, builds both plug-ins and the host, and runs the host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ -x "$build/host/zelhost" ]; then
  exec "$build/host/zelhost" "$@"
fi
echo "zel: built the libraries in $build; the host runner is not part of this build yet."
