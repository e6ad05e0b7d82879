#!/usr/bin/env bash
# The mail library against a TLS-speaking SMTP sink on 127.0.0.1: a test
# certificate authority made here is added to the Wine prefix's trusted roots
# by the test program, which then sends through STARTTLS and implicit TLS and
# checks the refusals.
set -u
dir="$BUILD/mapi-tls"
rm -rf "$dir"; mkdir -p "$dir/out"
ssl() { openssl "$@" >/dev/null 2>&1 || { echo "FAIL: openssl $1"; exit 1; }; }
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
trap 'kill $sink 2>/dev/null; wait $sink 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$dir/ports" ] && break; sleep 0.1; done
[ -s "$dir/ports" ] || { echo "FAIL: the TLS sink did not start"; exit 1; }
while IFS='=' read -r name port; do export "TLS_PORT_${name^^}=$port"; done < "$dir/ports"
export TLS_SINK_DIR="Z:${dir//\//\\}\\out" TLS_CA="Z:${dir//\//\\}\\ca.der"

cp "$TESTBIN/mapi_tests.exe" "$TESTBIN/MAPI32.DLL" "$dir/"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;mapi32=n,b"
"$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --timeout 300 \
  "$dir/mapi_tests.exe" --no-skip --success=false "--test-case=TLS:*"
rc=$?
"$WINERUN" --prefix "$PREFIX" --kill
[ $rc -eq 0 ] || { echo "--- sink commands"; cat "$dir/out/commands.log" 2>/dev/null; }
exit $rc
