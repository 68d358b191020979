#!/usr/bin/env bash
# Engine mode against the simulated content server: zelhost runs headless with the model plug-in,
# logs in as the engine, registers its listener and executes what the server sends (each engine
# command and an unknown code, a testConnection and a messageCheckin on the reverse channel); then
# SIGTERM shuts it down. The page commands 202 and 208 work on the documents of the server's demo
# data set and check their results in; then 101 checks a page in with its PDFs (showing the advert
# 208 placed) and 236 makes the PDF of a page document with its editor document merged, both
# checked with mutool; then the placement 272, the related editor round trip 282 and 285 (the
# server's editor user changes the editor document between them; 285 makes a PDF, read with
# mutool) and the paste 293. Prints the engine log, the server's event journal and, per command
# that checks a document in, its answer and the pages of the version it checked in; exits 0 only
# when every expectation held.
# Uses an existing build ($ZEL_BUILD_DIR, else build/).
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

store=$work/store
"$simserver" --engine-demo --events "$events" --engine-credentials "$work/credentials" --store-folder "$store" \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
wait_for_line "$work/server.out" '^port [0-9]+$' 60 "$server_pid" || { echo "engine demo: the simulated server did not start" >&2; cat "$work/server.err" >&2; exit 1; }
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
expect_none() { # description, file, extended regular expression: no line matches
  if [ -s "$2" ] && ! grep -qE -- "$3" "$2"; then
    echo "  ok    $1"
  else
    echo "  FAIL  $1"
    failures=$((failures + 1))
  fi
}

# Everything the server sends is answered before the shut-down starts.
wait_for_line "$events" '^engine-answer 9 ' 60 "$host_pid" || true
wait_for_line "$events" '^reverse [0-9]+ messageCheckin ' 60 "$host_pid" || true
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

# Per command that checks a document in: its answer and the pages of the version it checked in
# (the last store-put between its request and its answer), listed from the stored file.
for code in 202 208 272 285 293; do
  index=$(sed -n "s/^engine-request \([0-9]*\) code=$code .*/\1/p" "$events" | head -n 1)
  echo
  echo "== command $code =="
  grep -E "^engine-answer ${index:-x} " "$events" || echo "(no answer)"
  stored=$(awk -v start="engine-request ${index:-x} " -v end="engine-answer ${index:-x} " '
    index($0, start) == 1 { inside = 1 } index($0, end) == 1 { inside = 0 }
    inside && /^store-put / { for (i = 1; i <= NF; ++i) if ($i ~ /^file=/) print substr($i, 6) }' "$events" | tail -n 1)
  listing=$work/listing-$code.txt
  : >"$listing"
  if [ -z "$stored" ]; then
    echo "(no version checked in)"
  elif ! "$simserver" --list-document "$stored" >"$listing" 2>"$work/listing-$code.err"; then
    : >"$listing"
    cat "$work/listing-$code.err"
  else
    echo "checked in: $(basename "$stored")"
    cat "$listing"
  fi
done

# The PDF commands: each answer and the mutool info lines of the PDFs the store received.
for code in 101 236; do
  echo
  echo "== command $code =="
  grep -E "^engine-answer [0-9]+ code=$code " "$events" || echo "(no answer)"
done
pdf_files() { # event pattern: the files of the matching store-pdf lines, in arrival order
  sed -n "s/^store-pdf $1.* file=//p" "$events"
}
echo
echo "== PDFs received =="
while read -r pdf; do
  [ -n "$pdf" ] || continue
  echo "-- $(basename "$pdf")"
  mutool info "$pdf" 2>&1 | grep -E '^(Pages|Mediaboxes)|\[ [-0-9. ]+ \]$' || true
done < <(pdf_files '')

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
# The page commands: each answered without an error, and the version it checked in as expected.
page_command_checks() { # code, the listing's file
  case $1 in
    202)
      expect "202: a new page document" "$2" '^document id=[0-9]+ type=1 '
      expect "202: page 3101 first, right-hand with order 1" "$2" '^page 1 id=3101 side=2 order=1$'
      expect "202: page 3102 second, left-hand with order 2" "$2" '^page 2 id=3102 side=3 order=2$'
      expect "202: the row's tag word replaced in the marked frame" "$2" 'tags=1 .* text="Seccion Deportes"$'
      expect "202: the template's frames came with the pages" "$2" 'template=1 .* text="Cuerpo de la plantilla"$'
      ;;
    208)
      expect "208: page 3201 first, right-hand" "$2" '^page 1 id=3201 side=2 order=1$'
      expect "208: the template's frame in place of the old one, with a box id above the document's" "$2" \
        '^  frame box=(3[5-9]|[4-9][0-9]|[1-9][0-9]{2,}) template=1 .* text="Cabecera nueva"$'
      expect_none "208: no old template frame left" "$2" 'text="Cabecera vieja"'
      expect "208: the tag word replaced in the marked frame" "$2" 'tags=1 .* text="Hoy es Lunes"$'
      expect "208: the unmarked frame keeps its tag word" "$2" 'tags=0 .* text="Sin cambio \[DIA\]"$'
      expect "208: advert 502 placed on its grid cells with its file linked" "$2" \
        'type=1 id=502 path=56 link="anuncio-502.png" at=36\.0,586\.6,262\.9,169\.4 '
      expect_none "208: advert 501, no longer listed, removed" "$2" 'type=1 id=501 '
      ;;
  esac
}
for code in 202 208; do
  expect "command $code answered: run status 3, no error" "$events" \
    "^engine-answer [0-9]+ code=$code status=0 commandType=$code runStatus=3 error=none"
  if [ -s "$work/listing-$code.txt" ]; then
    echo "  ok    command $code checked in a version that opens"
  else
    echo "  FAIL  command $code checked in a version that opens"
    failures=$((failures + 1))
  fi
  page_command_checks "$code" "$work/listing-$code.txt"
done
# The PDF commands: answers, and what mutool reads in the PDFs the store received.
for code in 101 236; do
  expect "command $code answered: run status 3, no error" "$events" \
    "^engine-answer [0-9]+ code=$code status=0 commandType=$code runStatus=3 error=none"
done
pdf_check() { # description, PDF file, command whose output must match, extended regular expression
  if [ -f "$2" ] && $3 "$2" 2>/dev/null | grep -qE -- "$4"; then
    echo "  ok    $1"
  else
    echo "  FAIL  $1"
    failures=$((failures + 1))
  fi
}
mutool_info() { mutool info "$1"; }
mutool_subject() { mutool show "$1" trailer/Info; }
mutool_images() { mutool info -I "$1"; }
mutool_text() { mutool draw -q -F txt -o - "$1"; }
expect "101: page 3201's PDFs of presets 7 and 9 and its low-resolution copy" "$events" \
  '^store-pdf page=3201 kind=3 preset=7 '
for kind_preset in "1 7 Prensa" "2 9 Web" "3 7 Prensa"; do
  read -r kind preset name <<<"$kind_preset"
  # The last of them: 208's check-in of the same page made its own.
  pdf=$(pdf_files "page=3201 kind=$kind preset=$preset" | tail -n 1)
  pdf_check "101: kind $kind (preset $preset) has one page" "$pdf" mutool_info '^Pages: 1$'
  pdf_check "101: kind $kind (preset $preset) is of the page size" "$pdf" mutool_info '\[ 0 0 612 792 \]'
  if [ "$kind" != 3 ]; then
    pdf_check "101: kind $kind names its preset \"$name\"" "$pdf" mutool_subject "/Subject \($name\)"
    # The advert 208 placed, whose downloaded file went with 208's page folder: drawn all the same.
    pdf_check "101: kind $kind shows advert 502's 40 x 20 picture" "$pdf" mutool_images '40x20'
  fi
done
# The page's master (a band across its top, its folio at its foot) in 208's and 101's page PDFs,
# and every font embedded as a subset.
mutool_band() { # the colour of the band, at (100, 16) points
  mutool draw -q -r 72 -o "$work/band.ppm" "$1" 1 && gm convert "$work/band.ppm" -crop 1x1+100+16 -depth 8 txt:-
}
pdffonts_subsets() { # "all subset" when each font is embedded as a subset with a character map
  pdffonts "$1" | awk 'NR > 2 { n++; if ($1 !~ /^[A-Z][A-Z][A-Z][A-Z][A-Z][A-Z]\+/ || $(NF-4) != "yes" || $(NF-3) != "yes" || $(NF-2) != "yes") bad = 1 }
    END { if (n > 0 && !bad) print "all subset" }'
}
for which in "208 head" "101 tail"; do
  read -r code pick <<<"$which"
  pdf=$(pdf_files "page=3201 kind=1 preset=7" | $pick -n 1)
  pdf_check "$code: the page PDF shows the master's folio" "$pdf" mutool_text '^Pagina 1$'
  pdf_check "$code: the page PDF shows the master's band" "$pdf" mutool_band '#00(4C|4D)99'
  pdf_check "$code: the page PDF embeds its fonts as subsets" "$pdf" pdffonts_subsets '^all subset$'
done
expect "236: the answer names the uploaded PDF and reports the body's overflow under 50" "$events" \
  '^engine-answer [0-9]+ code=236 .* data=2 item0="PDF_U[0-9]+_D2301\.pdf" item1=\[\[50, 3, [1-9][0-9]*\]\]'
document_pdf=$(pdf_files 'document-preview value=700' | head -n 1)
pdf_check "236: the document PDF has the document's one page" "$document_pdf" mutool_info '^Pages: 1$'
pdf_check "236: its page is of the page size" "$document_pdf" mutool_info '\[ 0 0 612 792 \]'
pdf_check "236: it shows the editor document's title" "$document_pdf" mutool_text 'Titular nuevo'
if [ -f "$document_pdf" ] && ! mutool draw -q -F txt -o - "$document_pdf" 2>/dev/null | grep -q 'Titular viejo'; then
  echo "  ok    236: not the old title"
else
  echo "  FAIL  236: not the old title"
  failures=$((failures + 1))
fi
expect_none "236: the document was not checked in" "$events" '^store-put document=2301 '
# Placement, the related editor round trip and the paste.
for code in 272 282 285 293; do
  expect "command $code answered: run status 3, no error" "$events" \
    "^engine-answer [0-9]+ code=$code status=0 commandType=$code runStatus=3 error=none"
done
expect "272: the placed item shows its content's current text" "$work/listing-272.txt" \
  '^  frame box=61 .* text="Texto actual"$'
index_282=$(sed -n 's/^engine-request \([0-9]*\) code=282 .*/\1/p' "$events" | head -n 1)
checked_in_282=$(awk -v start="engine-request ${index_282:-x} " -v end="engine-answer ${index_282:-x} " '
  index($0, start) == 1 { inside = 1 } index($0, end) == 1 { inside = 0 }
  inside && /^store-put / { print }' "$events")
if [ -n "$index_282" ] && [ -z "$checked_in_282" ]; then
  echo "  ok    282: the page document is not checked in"
else
  echo "  FAIL  282: the page document is not checked in"
  failures=$((failures + 1))
fi
expect "282: the related editor document created and uploaded" "$events" \
  '^request [0-9]+ ExecCommand 284 \[7001, 5, file\('
expect "the store's editor user changed the editor document" "$events" \
  '^store-edit document=6301 ei=7402 node=2 done$'
expect "285: the merged text in the checked-in version" "$work/listing-285.txt" \
  '^  frame box=61 .* text="Texto del editor"$'
index_285=$(sed -n 's/^engine-request \([0-9]*\) code=285 .*/\1/p' "$events" | head -n 1)
pdf_285=$(awk -v start="engine-request ${index_285:-x} " -v end="engine-answer ${index_285:-x} " '
  index($0, start) == 1 { inside = 1 } index($0, end) == 1 { inside = 0 }
  inside && /^store-pdf document-preview / { for (i = 1; i <= NF; ++i) if ($i ~ /^file=/) print substr($i, 6) }' "$events" | tail -n 1)
echo "  285's document PDF: ${pdf_285:-(none)}"
if [ -n "$pdf_285" ] && [ -f "$pdf_285" ]; then
  mutool info "$pdf_285" 2>&1 | grep -E '^(Pages|Mediaboxes|.*\[ 0 0 )' | sed 's/^/        /' || true
  mutool draw -q -F txt -o "$work/pdf-285.txt" "$pdf_285" 2>/dev/null || : >"$work/pdf-285.txt"
  mutool info "$pdf_285" >"$work/pdf-285-info.txt" 2>&1 || true
else
  : >"$work/pdf-285.txt"
  : >"$work/pdf-285-info.txt"
fi
expect "285: the document PDF has one page" "$work/pdf-285-info.txt" '^Pages: 1$'
expect "285: the document PDF's page is 612 x 792" "$work/pdf-285-info.txt" '\[ 0 0 612 792 \]'
expect "285: the document PDF shows the editor's text" "$work/pdf-285.txt" 'Texto del editor'
expect_none "285: the document PDF no longer shows the placed text" "$work/pdf-285.txt" 'Texto actual'
expect_none "285: nor the text before the placement" "$work/pdf-285.txt" 'Texto viejo'
expect "293: the pasted boxes registered" "$events" '^request [0-9]+ ExecCommand 294 \[\[\[7501, -, -, -, -, 6332\]\], 4, 6303\]'
expect "293: page 6332 got the first source page's frame" "$work/listing-293.txt" '^page 2 id=6332 '
expect "293: the first source page's frame pasted" "$work/listing-293.txt" 'text="Caja uno"$'
expect "293: the second source page's frame pasted" "$work/listing-293.txt" 'text="Caja dos"$'

expect "unknown code 999 answered at once with no data" "$events" '^engine-answer [0-9]+ code=999 status=0 nodata'
expect "reverse channel: testConnection answered 1" "$events" '^reverse [0-9]+ testConnection 0 error=0 value=1'
expect "reverse channel: messageCheckin answered" "$events" '^reverse [0-9]+ messageCheckin [0-9]+ error=0 session=[0-9]+$'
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
if grep -rqF -- "$password" "$profile/zellogs" "$work/host.out" "$work/host.err" 2>/dev/null; then
  echo "  FAIL  the engine's log and output hold no ZelENGINE.Password value"
  failures=$((failures + 1))
else
  echo "  ok    the engine's log and output hold no ZelENGINE.Password value"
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
