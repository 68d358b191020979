#!/usr/bin/env bash
# The interactive client against the simulated content server: starts zel_simserver with a data set
# and its local client service on free loopback ports, writes a temporary profile (ZelClient.cfg,
# mode 0600) and runs zelhost with the model and UI plug-ins on the display ($DISPLAY). The model
# plug-in takes its session from the local client service and logs in as that user. Ctrl-C (or
# SIGTERM) stops zelhost, then the server. Uses an existing build ($ZEL_BUILD_DIR, else build/).
#
#   testing/run-client.sh [--smoke] [--standalone] [--data-set NAME] [--screenshot FILE]
#
# --smoke exits once the first screen is up: zelhost runs its main loop, the client logged in (the
#   model plug-in's log and the server's journal say so) and its local listener answers; then
#   everything stops and the script exits 0, or 1 with the logs when something did not happen in
#   time. With --standalone no local client service runs: the client must report standalone with
#   the service's port and the reason, and must not log in.
# --data-set NAME is the server's data set (default "interactive"); a server that does not know it
#   starts with its built-in one, with a warning.
# --screenshot FILE (with --smoke) writes the first screen as a PNG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
simserver=$build/testing/zel_simserver
zelhost=$build/host/zelhost
model_plugin=$build/InDesignModel/ZelModelPlugin.so
ui_plugin=$build/ui/ZelPlugin.so

arguments="$*"
smoke=false
standalone=false
data_set=interactive
screenshot=""
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=true ;;
    --standalone) standalone=true ;;
    --data-set) data_set=${2:?--data-set needs a name}; shift ;;
    --screenshot) screenshot=${2:?--screenshot needs a file}; shift ;;
    *) echo "client: unknown argument \"$1\"" >&2; exit 2 ;;
  esac
  shift
done

if [ -z "${DISPLAY:-}" ]; then
  echo "client: no display: DISPLAY is not set. The client opens windows; run it in a desktop session," >&2
  echo "client: or under a virtual X server: xvfb-run -a $0 $arguments" >&2
  exit 1
fi
for file in "$simserver" "$zelhost" "$model_plugin" "$ui_plugin"; do
  if [ ! -f "$file" ]; then
    echo "client: $file is missing; build first (scripts/build.sh)" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zel-client-XXXXXX")
profile=$work/profile
mkdir -m 700 "$profile"
server_pid=""
host_pid=""
keep_work=true
# Stops zelhost, then the server. After Ctrl-C zelhost got the SIGINT itself and is shutting down
# (logging out): a second signal would cut that short, so it gets 30 s before SIGTERM.
stop_all() {
  trap - INT TERM EXIT
  if [ -n "$host_pid" ]; then
    if [ "${1:-}" = interrupted ]; then
      local deadline=$((SECONDS + 30))
      while kill -0 "$host_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
      done
    fi
    kill -TERM "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
    host_pid=""
  fi
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
  if [ "$keep_work" = true ]; then
    echo "client: stopped; logs in $profile/zellogs, the server's journal in $work/server-events.log"
  else
    rm -rf "$work"
  fi
}
trap 'stop_all interrupted; exit 130' INT
trap 'stop_all; exit 143' TERM
trap stop_all EXIT

# A port no one listens on now (the kernel's choice of a free one).
free_port() {
  perl -MIO::Socket::INET -e 'my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0) or die "no free port: $!\n"; print $s->sockport, "\n";'
}

# Waits until the file (or the first file matching a glob) has a line matching the pattern; false
# after the deadline (seconds) or once the process given as fourth argument has ended.
wait_for_line() {
  local file=$1 pattern=$2 deadline=$((SECONDS + $3)) pid=${4:-}
  until grep -qE -- "$pattern" $file 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && return 1
    sleep 0.1
  done
}

# Starts the server with the arguments; false when it does not print its ports.
start_server() {
  "$simserver" "$@" >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  local ready='^port [0-9]+$'
  [ "$standalone" = true ] || ready='^client-service port [0-9]+$'
  if wait_for_line "$work/server.out" "$ready" 30 "$server_pid"; then
    return 0
  fi
  kill -TERM "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
  return 1
}

server_arguments=(--events "$work/server-events.log" --journal "$work/server-journal.json")
[ "$standalone" = true ] || server_arguments+=(--client-service 0)
if ! start_server "${server_arguments[@]}" --data-set "$data_set"; then
  echo "client: warning: the simulated server did not start with the data set \"$data_set\" ($(head -n 1 "$work/server.err")); it starts with its built-in one" >&2
  if ! start_server "${server_arguments[@]}"; then
    echo "client: the simulated content server did not start" >&2
    cat "$work/server.err" >&2
    exit 1
  fi
fi
server_port=$(sed -n 's/^port //p' "$work/server.out")
if [ "$standalone" = true ]; then
  # Nobody listens there: the client finds no local client service.
  service_port=$(free_port)
else
  service_port=$(sed -n 's/^client-service port //p' "$work/server.out")
fi
listener_port=$(free_port)
engine_port=$(free_port)

# The profile: the server, the local listener and the local client service on loopback.
(umask 077 && cat >"$profile/ZelClient.cfg" <<EOF
[HOST]
Host=127.0.0.1
Port=$server_port
Scheme=http
LocalPort1=$listener_port
LocalPort2=$service_port
[ZelENGINE]
EngineMode=false
Host=127.0.0.1
Port=$engine_port
EOF
)
chmod 600 "$profile/ZelClient.cfg"

echo "client: simulated content server on 127.0.0.1:$server_port, local client service on port $service_port$([ "$standalone" = true ] && echo " (not running)"), local listener on port $listener_port"
echo "client: profile $profile"
HOME=$profile "$zelhost" --profile "$profile" --journal "$work/host.journal" \
  --plugin "$model_plugin" --plugin "$ui_plugin" >"$work/host.out" 2>"$work/host.err" &
host_pid=$!

if [ "$smoke" = false ]; then
  echo "client: running; Ctrl-C stops the client and the server"
  status=0
  wait "$host_pid" || status=$?
  host_pid=""
  exit "$status"
fi

# --smoke: the first screen, then a stop.
model_log="$profile/zellogs/zelmodelplugin_*.log"
failures=0
expect() { # description, file or glob, extended regular expression
  if wait_for_line "$2" "$3" 60 "$host_pid"; then
    echo "  ok    $1"
  else
    echo "  FAIL  $1"
    failures=$((failures + 1))
  fi
}
expect_none() { # description, file or glob, extended regular expression
  if ! grep -qE -- "$3" $2 2>/dev/null; then
    echo "  ok    $1"
  else
    echo "  FAIL  $1"
    failures=$((failures + 1))
  fi
}
listener_ready() {
  curl --silent --max-time 5 --header 'Content-Type: text/xml; charset=utf-8' --data-binary \
    '<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:mkel="urn:kelstream-mini"><SOAP-ENV:Body><mkel:Command><command xsi:type="mkel:AreYouReady-Request"/></mkel:Command></SOAP-ENV:Body></SOAP-ENV:Envelope>' \
    "http://127.0.0.1:$listener_port/" 2>/dev/null | grep -q '<m-bReady[^>]*>true</m-bReady>'
}

expect "zelhost runs its main loop" "$work/host.journal" '^loop: running$'
if [ "$standalone" = true ]; then
  expect "the model plug-in reports standalone with the service's port and the reason" "$model_log" \
    "\[WARN\] Standalone: no session from the local client service on port $service_port: .+"
  expect_none "no login at the server" "$work/server-events.log" 'ExecCommand 58 SCLogin'
else
  expect "the model plug-in took its session from the local client service and logged in" "$model_log" \
    "\[INFO\] Connected to 127\.0\.0\.1:$server_port as \"[^\"]+\" \(id [0-9]+\), session from the local client service on port $service_port$"
  expect "the server's journal: the login (client type 2)" "$work/server-events.log" \
    '^request [0-9]+ ExecCommand 58 SCLogin \[2, '
  expect "the server's journal: the client engine registered" "$work/server-events.log" \
    '^request [0-9]+ ExecCommand 102 SCRegisterEngine'
  expect "the model plug-in's log: Registered client engine" "$model_log" '\[INFO\] Registered client engine$'
  expect "the host's journal: the session's user in the workspace" "$work/host.journal" '^workspace: user name "[^"]+"'
  deadline=$((SECONDS + 60))
  until listener_ready; do
    if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$host_pid" 2>/dev/null; then
      break
    fi
    sleep 0.2
  done
  if listener_ready; then
    echo "  ok    the local listener on port $listener_port answers AreYouReady"
  else
    echo "  FAIL  the local listener on port $listener_port answers AreYouReady"
    failures=$((failures + 1))
  fi
fi
expect_none "no start-up alert" "$work/host.journal" '^alert: '
# The connection state the client reported (the text for the host's status line).
grep -hE '\] (Standalone: |Connected to )' $model_log 2>/dev/null | sed 's/^[^]]*\][^]]*\][^]]*\] /  state /' || true

if [ -n "$screenshot" ]; then
  mkdir -p "$(dirname "$screenshot")"
  if import -window root "$screenshot" 2>"$work/screenshot.err"; then
    echo "client: the first screen in $screenshot"
  else
    echo "client: no screenshot: $(cat "$work/screenshot.err")" >&2
  fi
fi

kill -TERM "$host_pid" 2>/dev/null || true
host_status=0
wait "$host_pid" || host_status=$?
host_pid=""
if [ "$host_status" -eq 0 ]; then
  echo "  ok    zelhost exited 0 after SIGTERM"
else
  echo "  FAIL  zelhost exited $host_status after SIGTERM"
  failures=$((failures + 1))
fi
if [ "$standalone" = false ]; then
  expect "the server's journal: the logout at shut-down" "$work/server-events.log" '^request [0-9]+ ExecCommand 59 SCLogout'
fi
kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=""

if [ "$failures" -ne 0 ]; then
  echo
  echo "== model plug-in log =="
  cat $model_log 2>/dev/null || echo "(none)"
  echo "== UI plug-in log =="
  cat "$profile"/zellogs/zelplugin_*.log 2>/dev/null || echo "(none)"
  echo "== host journal =="
  cat "$work/host.journal" 2>/dev/null || echo "(none)"
  echo "== server journal =="
  cat "$work/server-events.log" 2>/dev/null || echo "(none)"
  echo "== zelhost standard error =="
  cat "$work/host.err" 2>/dev/null || true
  echo "client: $failures expectation(s) failed"
  exit 1
fi
keep_work=false
echo "client: the first screen came up as expected"
