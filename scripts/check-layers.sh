#!/usr/bin/env bash
# Lists every include in host/ that runs up a layer (host/layers.txt names the layers, bottom up),
# and every folder of host/ that no layer holds; fails when it finds one. CI runs it first.
#
#   scripts/check-layers.sh        prints "includer: included (layer -> higher layer)" per fault
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/host"
status=0
includes=$(mktemp)
trap 'rm -f "$includes"' EXIT
# Every folder belongs to a layer.
for dir in */; do
  dir=${dir%/}
  if ! grep -Eq "^[a-z]+:.*[[:space:]]$dir([[:space:]]|\$)" layers.txt; then
    echo "host/$dir: in no layer of host/layers.txt"
    status=1
  fi
done
# Every quoted include of host/<folder>/... against the includer's layer.
find . -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"host/[^/"]+/' >"$includes" || true
awk -v layers=layers.txt '
  BEGIN {
    while ((getline line < layers) > 0) {
      if (line ~ /^#/ || line !~ /:/) continue
      name = line; sub(/:.*/, "", name); rest = line; sub(/^[^:]*:/, "", rest)
      n = split(rest, folders, /[[:space:]]+/)
      for (i = 1; i <= n; i++) if (folders[i] != "") { rank[folders[i]] = count; layer[folders[i]] = name }
      count++
    }
  }
  {
    file = $0; sub(/:.*/, "", file); sub(/^\.\//, "", file)
    inc = $0; sub(/^[^"]*"host\//, "", inc); sub(/".*/, "", inc)
    from = file; sub(/\/.*/, "", from); to = inc; sub(/\/.*/, "", to)
    if (!(from in rank) || !(to in rank)) next
    if (rank[to] > rank[from]) {
      printf "host/%s: host/%s (%s -> %s)\n", file, inc, layer[from], layer[to]
      bad = 1
    }
  }
  END { exit bad }
' "$includes" || status=1
if [ "$status" -ne 0 ]; then
  echo "check-layers: an include runs up a layer, or a folder is in no layer (host/layers.txt, host/README.md)" >&2
fi
exit "$status"
