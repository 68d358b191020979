#!/usr/bin/env bash
# The interactive client against the simulated content server: starts zel_simserver with a data set
# and its local client service on free loopback ports, writes a temporary profile (ZelClient.cfg,
# mode 0600) and runs zelhost with the model and UI plug-ins on the display ($DISPLAY). The model
# plug-in takes its session from the local client service and logs in as that user. Ctrl-C (or
# SIGTERM) stops zelhost, then the server. Uses an existing build ($ZEL_BUILD_DIR, else build/).
#
#   testing/run-client.sh [--smoke] [--standalone] [--data-set NAME] [--items N] [--screenshot FILE]
#                         [--check-out PAGE] [--palette NAME...]
#
# --smoke exits once the first screen is up: zelhost runs its main loop, the client logged in (the
#   model plug-in's log and the server's journal say so) and its local listener answers; then
#   everything stops and the script exits 0, or 1 with the logs when something did not happen in
#   time. With --standalone no local client service runs: the client must report standalone with
#   the service's port and the reason, and must not log in.
# --palette NAME opens the palette at start (as if it was open when the host last quit); repeatable.
# --data-set NAME is the server's data set (default "interactive"); a server that does not know it
#   starts with its built-in one, with a warning.
# --items N adds N generated articles to the data set (the browser's queries over many items).
# --screenshot FILE (with --smoke) writes the first screen as a PNG (and, with --check-out, the
#   checked-out page in its layout view as FILE-page-PAGE.png).
# --check-out PAGE (with --smoke) then checks the page out through the local listener, as local
#   programs do (RetirarPagina, posted with curl), waits for its document to open (with the
#   interactive data set's page 3101, until the screen shows its advert at its size), checks it back
#   in (DepositarPagina) and lists the version the server stored (zel_simserver --list-document).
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
palettes=()
data_set=interactive
items=""
screenshot=""
check_out=""
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=true ;;
    --standalone) standalone=true ;;
    --palette) palettes+=("${2:?--palette needs a palette name}"); shift ;;
    --data-set) data_set=${2:?--data-set needs a name}; shift ;;
    --items) items=${2:?--items needs a number}; shift ;;
    --screenshot) screenshot=${2:?--screenshot needs a file}; shift ;;
    --check-out) check_out=${2:?--check-out needs a page id}; shift ;;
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

server_arguments=(--events "$work/server-events.log" --journal "$work/server-journal.json" --store-folder "$work/store")
[ "$standalone" = true ] || server_arguments+=(--client-service 0)
[ -z "$items" ] || server_arguments+=(--items "$items")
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
# Palettes to open at start, as the host reopens the ones open when it last quit.
if [ ${#palettes[@]} -gt 0 ]; then
  mkdir -p "$profile/.zelhost"
  y=40
  for name in "${palettes[@]}"; do
    printf '%s\t%d\t%d\t%d\t%d\n' "$name" 820 "$y" 440 620 >>"$profile/.zelhost/palettes"
    y=$((y + 40))
  done
fi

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
# Posts one command to the local listener (the command element's type and its fields) and prints
# the answer; a call may take up to the seconds given.
post_command() {
  curl --silent --max-time "$3" --header 'Content-Type: text/xml; charset=utf-8' --data-binary \
    '<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:mkel="urn:kelstream-mini"><SOAP-ENV:Body><mkel:Command><command xsi:type="mkel:'"$1"'">'"$2"'</command></mkel:Command></SOAP-ENV:Body></SOAP-ENV:Envelope>' \
    "http://127.0.0.1:$listener_port/" 2>/dev/null || true
}
listener_ready() {
  post_command AreYouReady-Request "" 5 | grep -q '<m-bReady[^>]*>true</m-bReady>'
}
# The answer's error code: empty or 0 when it carries none.
answer_error() {
  xmllint --xpath "string(//*[local-name()='m-Codigo'])" - 2>/dev/null <<<"$1" || true
}
expect_answer() { # description, answer
  local code
  code=$(answer_error "$2")
  if [ -n "$2" ] && { [ -z "$code" ] || [ "$code" = 0 ]; }; then
    echo "  ok    $1"
  else
    echo "  FAIL  $1 (answer: ${2:-none})"
    failures=$((failures + 1))
  fi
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
# A picture of the screen as it is now (GraphicsMagick's import).
shoot() {
  mkdir -p "$(dirname "$1")"
  if gm import -window root "$1" 2>"$work/screenshot.err"; then
    echo "client: $2 in $1"
  else
    echo "client: no screenshot: $(cat "$work/screenshot.err")" >&2
  fi
}
if [ -n "$screenshot" ]; then
  shoot "$screenshot" "the first screen"
fi
if [ -n "$check_out" ] && [ "$standalone" = false ]; then
  page="<m-Paginas>$check_out</m-Paginas>"
  answer=$(post_command RetirarPagina-Request "<m-SoloLectura>false</m-SoloLectura><m-CheckoutLayout>true</m-CheckoutLayout><m-CheckoutContent>true</m-CheckoutContent><m-AllEis>false</m-AllEis><m-StageId>1</m-StageId>$page" 120)
  expect_answer "page $check_out checked out through the local listener" "$answer"
  expect "the server's journal: the check-out of page $check_out" "$work/server-events.log" \
    "^request [0-9]+ ExecCommand 48 \[0, 1, 1, \[$check_out\]"
  expect "the host's journal: its document opened with a view" "$work/host.journal" '^document: open ".*" with a view$'
  expect "the host's journal: the page drawn in its layout view" "$work/host.journal" '^view: fit page'
  # The interactive data set's page 3101 holds advert 601, a #1f4e79 picture of 120 x 36 pixels
  # (72 pixels an inch: 120 x 36 points), placed from a file on the engine's machine: the view
  # draws it at its size from the document's proxy of it. At the view's scale (the host's journal
  # gives its pixels per point) that is 4320 square points, less the missing-link mark's 16 x 16
  # pixels; at least three quarters of it must show in the advert's colour.
  if [ "$data_set" = interactive ] && [ "$check_out" = 3101 ]; then
    scale=$(sed -n 's/^view: fit page .*; \([0-9.]*\) pixels per point)$/\1/p' "$work/host.journal" | tail -n 1)
    wanted=$(awk -v s="${scale:-0}" 'BEGIN { printf "%d", (120 * 36 * s * s - 256) * 0.75 }')
    advert_pixels=0
    deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ] && [ "$wanted" -gt 0 ]; do
      if gm import -window root "$work/page.png" 2>/dev/null; then
        advert_pixels=$(gm convert "$work/page.png" txt:- 2>/dev/null | grep -c -i '#1F4E79' || true)
        [ "${advert_pixels:-0}" -ge "$wanted" ] && break
      fi
      sleep 0.5
    done
    if [ "$wanted" -gt 0 ] && [ "${advert_pixels:-0}" -ge "$wanted" ]; then
      echo "  ok    the page's advert drawn at its size ($advert_pixels pixels of its colour, $wanted wanted)"
    else
      echo "  FAIL  the page's advert drawn at its size (${advert_pixels:-0} pixels of its colour, $wanted wanted)"
      failures=$((failures + 1))
    fi
  fi
  if [ -n "$screenshot" ]; then
    shoot "${screenshot%.png}-page-$check_out.png" "the checked-out page"
  fi
  answer=$(post_command DepositarPagina-Request "<m-IDPag>$check_out</m-IDPag><m-CheckoutLayout>true</m-CheckoutLayout><m-CheckoutContent>true</m-CheckoutContent><m-Revision>false</m-Revision>$page" 120)
  expect_answer "page $check_out checked in through the local listener" "$answer"
  expect "the server stored a new version" "$work/server-events.log" '^store-put document=[0-9]+ version=[0-9]+ file='
  stored=$(sed -n 's/^store-put document=[0-9]* version=[0-9]* file=//p' "$work/server-events.log" | tail -n 1)
  if [ -n "$stored" ] && "$simserver" --list-document "$stored" >"$work/listing.txt" 2>&1; then
    expect "the stored version lists page $check_out" "$work/listing.txt" "^page [0-9]+ id=$check_out "
    echo "  version $(grep -E '^store-put ' "$work/server-events.log" | tail -n 1 | cut -d' ' -f2-3)"
  else
    echo "  FAIL  the stored version opens ($(cat "$work/listing.txt" 2>/dev/null))"
    failures=$((failures + 1))
  fi
fi
# The connection state the client reported (the text for the host's status line).
grep -hE '\] (Standalone: |Connected to )' $model_log 2>/dev/null | sed 's/^[^]]*\][^]]*\][^]]*\] /  state /' || true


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
