#!/usr/bin/env bash
# Engine mode against the simulated content server: zelhost runs headless with the model plug-in,
# logs in as the engine, registers its listener and executes what the server sends (each engine
# command and an unknown code, a testConnection and a messageCheckin on the reverse channel); then
# SIGTERM shuts it down. Prints the engine log and the server's event journal and exits 0 only when
# every expectation held. Uses an existing build ($ZEL_BUILD_DIR, else build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
simserver=$build/testing/zel_simserver
zelhost=$build/host/zelhost
plugin=$build/InDesignModel/ZelModelPlugin.so
for file in "$simserver" "$zelhost" "$plugin"; do
  if [ ! -x "$file" ] && [ ! -f "$file" ]; then
    echo "engine demo: $file is missing; build first (scripts/build.sh)" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zel-engine-demo-XXXXXX")
server_pid=""
host_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill -KILL "$host_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A port no one listens on now (the kernel's choice of a free one).
free_port() {
  perl -MIO::Socket::INET -e 'my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0) or die "no free port: $!\n"; print $s->sockport, "\n";'
}

# Waits until the file has a line matching the pattern; false after the deadline (seconds) or
# once the process given as fourth argument has ended.
wait_for_line() {
  local file=$1 pattern=$2 deadline=$((SECONDS + $3)) pid=${4:-}
  until grep -qE -- "$pattern" "$file" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && return 1
    sleep 0.1
  done
}

profile=$work/profile
mkdir -m 700 "$profile"
events=$work/events.log
user=engine
password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
(umask 077 && printf '%s\n%s\n' "$user" "$password" >"$work/credentials")

"$simserver" --engine-demo --events "$events" --engine-credentials "$work/credentials" \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
wait_for_line "$work/server.out" '^port [0-9]+$' 10 || { echo "engine demo: the simulated server did not start" >&2; cat "$work/server.err" >&2; exit 1; }
server_port=$(sed -n 's/^port //p' "$work/server.out")
engine_port=$(free_port)

# The engine's password is in the profile: only its owner may read it.
(umask 077 && cat >"$profile/ZelClient.cfg" <<EOF
[HOST]
Host=127.0.0.1
Port=$server_port
Scheme=http
[ZelENGINE]
EngineMode=true
Host=127.0.0.1
Port=$engine_port
Username=$user
Password=$password
EOF
)

echo "engine demo: simulated content server on 127.0.0.1:$server_port, engine on 127.0.0.1:$engine_port"
HOME=$profile ZELHOST_JOURNAL=$work/host.journal "$zelhost" --headless --plugin "$plugin" \
  >"$work/host.out" 2>"$work/host.err" &
host_pid=$!

failures=0
expect() { # description, file, extended regular expression
  if grep -qE -- "$3" "$2" 2>/dev/null; then
    echo "  ok    $1"
  else
    echo "  FAIL  $1"
    failures=$((failures + 1))
  fi
}

# Everything the server sends is answered before the shut-down starts.
wait_for_line "$events" '^engine-answer 9 ' 60 "$host_pid" || true
wait_for_line "$events" '^reverse [0-9]+ messageCheckin ' 10 "$host_pid" || true
kill -TERM "$host_pid" 2>/dev/null || true
host_status=0
wait "$host_pid" || host_status=$?
host_pid=""
kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=""

engine_log=$(ls "$profile"/zellogs/zelmodelplugin_*.log 2>/dev/null | head -n 1 || true)
[ -n "$engine_log" ] || engine_log=$work/no-engine-log
echo
echo "== engine log =="
cat "$engine_log" 2>/dev/null || echo "(no engine log)"
echo
echo "== server journal =="
cat "$events"
if [ -s "$work/host.err" ]; then
  echo
  echo "== zelhost standard error =="
  cat "$work/host.err"
fi

echo
echo "== expectations =="
expect "login as the engine (client type 4) with the configured user name and password" "$events" \
  '^login user="'"$user"'" credentials=accepted$'
expect "SCLogin with client type 4" "$events" '^request [0-9]+ ExecCommand 58 SCLogin \[4, '
expect "SCGetPreferences" "$events" '^request [0-9]+ ExecCommand 55 SCGetPreferences'
expect "reverse channel opened (clientConnect)" "$events" '^request [0-9]+ clientConnect$'
expect "SCRegisterEngine (0, \"127.0.0.1\", $engine_port)" "$events" \
  '^request [0-9]+ ExecCommand 102 SCRegisterEngine \[0, "127.0.0.1", '"$engine_port"'[],]'
expect "engine log: Listen on 127.0.0.1:$engine_port" "$engine_log" "\[INFO\] Listen on 127\.0\.0\.1:$engine_port$"
expect "engine log: Registered engine id: 1" "$engine_log" '\[INFO\] Registered engine id: 1$'
for code in 202 208; do
  expect "command $code answered: run status 3" "$events" \
    "^engine-answer [0-9]+ code=$code status=0 commandType=$code runStatus=3"
done
for code in 101 236 272 282 285 293; do
  expect "command $code answered: run status 3, \"not available\" (36)" "$events" \
    "^engine-answer [0-9]+ code=$code status=0 commandType=$code runStatus=3 error=36 \".*not available\""
done
expect "unknown code 999 answered at once with no data" "$events" '^engine-answer [0-9]+ code=999 status=0 nodata'
expect "reverse channel: testConnection answered 1" "$events" '^reverse [0-9]+ testConnection 0 error=0 value=1'
expect "reverse channel: messageCheckin answered" "$events" '^reverse [0-9]+ messageCheckin [0-9]+ error=0$'
expect "SCUnregisterEngine (1)" "$events" '^request [0-9]+ ExecCommand 103 SCUnregisterEngine \[1\]$'
expect "engine log: Unregistered engine id: 1" "$engine_log" '\[INFO\] Unregistered engine id: 1$'
expect "engine log: Stopping Zel Engine" "$engine_log" '\[INFO\] Stopping Zel Engine$'
last_request=$(grep -E '^request ' "$events" | tail -n 1 || true)
if [[ "$last_request" =~ ExecCommand\ 59\ SCLogout ]]; then
  echo "  ok    SCLogout last"
else
  echo "  FAIL  SCLogout last (last request: $last_request)"
  failures=$((failures + 1))
fi
if grep -q '^alert: ' "$work/host.journal" 2>/dev/null; then
  echo "  FAIL  no host alert (got: $(grep '^alert: ' "$work/host.journal" | head -n 1))"
  failures=$((failures + 1))
else
  echo "  ok    no host alert"
fi
if [ "$host_status" -eq 0 ]; then
  echo "  ok    zelhost exited 0 after SIGTERM"
else
  echo "  FAIL  zelhost exited $host_status after SIGTERM"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "engine demo: $failures expectation(s) failed"
  exit 1
fi
echo "engine demo: every expectation held"
