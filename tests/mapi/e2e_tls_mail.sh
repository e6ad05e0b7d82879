#!/usr/bin/env bash
# The mail library against a TLS-speaking SMTP sink on 127.0.0.1: a test
# certificate authority made here is added to the Wine prefix's trusted roots
# by the test program, which then sends through STARTTLS and implicit TLS and
# checks the refusals. Then the main program on the virtual board: an alarm
# reaches both addresses through STARTTLS at once, and the alerts of the
# following refreshes arrive as one digest when the program closes.
set -u
. "$(dirname "$0")/../lib.sh"
dir="$BUILD/mapi-tls"
rm -rf "$dir"; mkdir -p "$dir/out"
ssl() { openssl "$@" >/dev/null 2>&1 || die "openssl $1"; }
for ca in ca rogue; do
  ssl req -x509 -newkey rsa:2048 -nodes -keyout "$dir/$ca.key" -out "$dir/$ca.pem" -days 2 \
    -subj "/CN=Clokra test authority $ca" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign"
  ssl req -newkey rsa:2048 -nodes -keyout "$dir/$ca-server.key" -out "$dir/$ca-server.csr" -subj "/CN=localhost"
  printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' > "$dir/ext.cnf"
  ssl x509 -req -in "$dir/$ca-server.csr" -CA "$dir/$ca.pem" -CAkey "$dir/$ca.key" -CAcreateserial \
    -out "$dir/$ca-server.pem" -days 2 -extfile "$dir/ext.cnf"
done
ssl x509 -in "$dir/ca.pem" -outform DER -out "$dir/ca.der"

python3 "$SRC/tests/mapi/tls_sink.py" "$dir/out" "$dir/ports" "$dir/ca-server.pem" "$dir/ca-server.key" \
  "$dir/rogue-server.pem" "$dir/rogue-server.key" 600 &
sink=$!
trap 'cleanup; kill $sink 2>/dev/null; wait $sink 2>/dev/null' EXIT
retry 100 0.1 test -s "$dir/ports" || die "the TLS sink did not start"
while IFS='=' read -r name port; do export "TLS_PORT_${name^^}=$port"; done < "$dir/ports"
export TLS_SINK_DIR="$(winpath "$dir/out")" TLS_CA="$(winpath "$dir/ca.der")"

cp "$TESTBIN/mapi_tests.exe" "$TESTBIN/MAPI32.DLL" "$dir/"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;mapi32=n,b"
"${W[@]}" --timeout 300 "$dir/mapi_tests.exe" --no-skip --success=false "--test-case=TLS:*"
rc=$?
cleanup
[ $rc -eq 0 ] || { echo "--- sink commands"; cat "$dir/out/commands.log" 2>/dev/null; exit $rc; }

# --- the main program's alarm, by mail through STARTTLS ----------------------
board_state tacmon-e2e
program_on_board frozen
shipped_readings
printf '[SMTP]\r\nServer=localhost\r\nPort=%s\r\nSecurity=starttls\r\nFrom=board@x.test\r\nTimeout=20\r\n' \
  "$TLS_PORT_STARTTLS" > "$PROG/MAPI32.ini"
winreg add 'HKLM\Software\Orvo\VgaMonitor\0002' /v EMailEnable /t REG_DWORD /d 1 /f >/dev/null
winreg add 'HKLM\Software\Orvo\VgaMonitor\0002' /v EMail /t REG_SZ /d 'ops@x.test; duty@x.test' /f >/dev/null

# The mails the sink accepted for ADDRESS, as file names.
mails_to() { grep -l "^X-Sink-Rcpt: $1"$'\r'"\$" "$dir"/out/*.eml 2>/dev/null; }
mail_count_is() { [ "$(mails_to "$1" | wc -l)" -ge "$2" ]; }
wait_mails() { retry $(($3 * 5)) 0.2 mail_count_is "$1" "$2"; }  # wait_mails ADDRESS COUNT SECONDS
start_tacmon
probe wait 120 >/dev/null || die "no window: $(cat "$PREFIX.tacmon.log")"
ctl set 2e 26 96 >/dev/null
for a in ops@x.test duty@x.test; do
  if wait_mails $a 1 120; then
    m=$(tr -d '\r' < "$(mails_to $a | head -n1)")
    grep -q '^X-Sink-Tls: yes$' <<<"$m" && ok "$a: alarm mail through TLS" || fail "$a: not through TLS: $m"
    grep -q '^Subject: VGA Hardware Alert: ' <<<"$m" && grep -q 'GPU Temperature abnormal!, GPU Temperature :  96$' <<<"$m" \
      && ok "$a: subject and record" || fail "$a: mail text: $m"
  else
    fail "$a: no alarm mail"
  fi
done
sleep 7  # two more refreshes with the alarm: collected for the digest
check "one mail per address while the alarm lasts" "1 1" "$(mails_to ops@x.test | wc -l) $(mails_to duty@x.test | wc -l)"
ctl set 2e 26 50 >/dev/null
probe close >/dev/null
wait_tacmon 60
check "exit code" 0 "$TACMON_RC"
if wait_mails ops@x.test 2 60; then
  d=$(tr -d '\r' < "$(grep -l '(digest of' $(mails_to ops@x.test) | head -n1)")
  grep -Eq '^Subject: VGA Hardware Alert: .* \(digest of [0-9]+\)$' <<<"$d" && ok "digest at exit" || fail "digest: $d"
  grep -q '^X-Sink-Tls: yes$' <<<"$d" && ok "digest through TLS" || fail "digest not through TLS"
else
  fail "no digest when the program closed"
fi
finish
