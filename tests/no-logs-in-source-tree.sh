#!/usr/bin/env bash
# Fails when a log file stands in the source tree outside the ignored build folders: tests and
# programs log into the profile's log folder ($HOME/zellogs) or a temporary one, never into the
# folder they run in. scripts/test.sh runs it after every test has run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "no-logs-in-source-tree: $root is not a git work tree; nothing to check"
  exit 0
fi
logs=$(git -C "$root" status --porcelain --untracked-files=all -- '*.log' | sed 's/^...//')
if [ -n "$logs" ]; then
  echo "no-logs-in-source-tree: log files in the source tree (written by a test or a program run in it):" >&2
  printf '  %s\n' $logs >&2
  exit 1
fi
echo "no-logs-in-source-tree: no log file in the source tree"
