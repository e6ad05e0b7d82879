#!/usr/bin/env bash
# End to end: readings published for monitoring, scraped by a real
# Prometheus, from one start of the main program on the virtual board.
#  - with the option off nothing listens; switched on in the registry it is
#    picked up at the next refresh, on 127.0.0.1 only;
#  - `promtool check metrics` accepts the page;
#  - Prometheus scrapes it: its query API returns the temperature the board
#    reports, and the warning flag once the temperature is past its limit;
#  - hostile clients (oversized request, one byte a second, binary junk, 100
#    parallel connections, other paths and methods) are cut off or refused,
#    while the window answers and the next scrape is correct;
#  - "Allow other computers" listens on every interface; a port in use is
#    told in a message box and the program goes on; switched off, the port
#    closes at the next refresh.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e
command -v prometheus >/dev/null && command -v promtool >/dev/null || die "prometheus not installed (make setup)"
CLIENTS="python3 $(dirname "$0")/metrics_clients.py"
KEY='HKLM\Software\Orvo\VgaMonitor\0002'
reg() { winreg "$@" >/dev/null; }
listening() { $CLIENTS listening "$1" | xargs; }
# Waits up to $2 seconds until the listening addresses of port $1 are $3.
wait_listening() {
  local s
  for s in $(seq 1 "$2"); do
    [ "$(listening "$1")" = "$3" ] && return 0
    sleep 1
  done
  return 1
}
# Waits up to $2 seconds until Prometheus's value of $1 is $3.
wait_query() {
  local s v=none
  for s in $(seq 1 "$2"); do
    v=$($CLIENTS query "$PROM_PORT" "$1" 2>/dev/null)
    [ "$v" = "$3" ] && { echo "$v"; return 0; }
    sleep 1
  done
  echo "$v"
  return 1
}

PROM_DIR=$(mktemp -d)
PROM_PID=
stop_all() {
  [ -n "$PROM_PID" ] && kill "$PROM_PID" 2>/dev/null
  rm -rf "$PROM_DIR"
  cleanup
}
trap stop_all EXIT

PORT=$($CLIENTS freeport)
PROM_PORT=$($CLIENTS freeport)
[ "$PORT" != "$PROM_PORT" ] || PROM_PORT=$($CLIENTS freeport)

program_on_board frozen
ctl set 2e 26 50 >/dev/null
# The prefix may be an earlier run's: every value is set anew.
reg add "$KEY" /v MetricsPort /t REG_DWORD /d "$PORT" /f
reg add "$KEY" /v MetricsEnable /t REG_DWORD /d 0 /f
reg add "$KEY" /v MetricsRemote /t REG_DWORD /d 0 /f
reg delete "$KEY" /v MetricsAllow /f

start_tacmon
probe wait 180 >/dev/null || die "no window: $(cat "$PREFIX.tacmon.log")"

# --- off by default, on at the next refresh, loopback only -------------------
sleep 4
check "option off: nothing listens" "" "$(listening "$PORT")"
reg add "$KEY" /v MetricsEnable /t REG_DWORD /d 1 /f
wait_listening "$PORT" 30 "127.0.0.1" && ok "switched on: listens on 127.0.0.1 only" \
  || fail "switched on: listening on [$(listening "$PORT")]"

page=$($CLIENTS get "$PORT")
check "status" "HTTP/1.1 200 OK" "$(head -n1 <<<"$page")"
tail -n +2 <<<"$page" >"$PROM_DIR/page.txt"
grep -q '^tacmon_temperature_celsius{card="0002",model="[^"]*",item="GPU Temperature"} 50$' "$PROM_DIR/page.txt" \
  && ok "page: GPU temperature" || fail "page without the GPU temperature: $(head -c 600 "$PROM_DIR/page.txt")"
out=$(promtool check metrics <"$PROM_DIR/page.txt" 2>&1) && ok "promtool check metrics" || fail "promtool: $out"

# --- Prometheus scrapes the program -------------------------------------------
PROM_PID=$($CLIENTS prometheus "$PROM_DIR" "$PORT" "$PROM_PORT")
$CLIENTS ready "$PROM_PORT" 60 || die "prometheus did not start: $(tail -n 5 "$PROM_DIR/prometheus.log")"
GPU='{item="GPU Temperature"}'
v=$(wait_query "tacmon_temperature_celsius$GPU" 40 50) && ok "Prometheus: temperature 50" \
  || fail "Prometheus temperature: $v"
check "Prometheus: no alarm" 0 "$(wait_query "tacmon_alarm$GPU" 10 0)"
ctl set 2e 26 96 >/dev/null
v=$(wait_query "tacmon_temperature_celsius$GPU" 30 96) && ok "Prometheus: temperature 96" \
  || fail "Prometheus temperature after the change: $v"
v=$(wait_query "tacmon_alarm$GPU" 30 1) && ok "Prometheus: alarm 1 past the limit" || fail "Prometheus alarm: $v"
v=$(wait_query "up" 5 1) && ok "Prometheus: target up" || fail "target up: $v"

# --- hostile clients -------------------------------------------------------------
results=$($CLIENTS hostile "$PORT")
echo "$results"
grep -q '^oversized: HTTP/1.1 431 ' <<<"$results" && ok "oversized request refused" || fail "oversized request"
grep -q '^junk: HTTP/1.1 400 ' <<<"$results" && ok "binary junk refused" || fail "binary junk"
grep -q '^other path: HTTP/1.1 404 ' <<<"$results" && ok "other path 404" || fail "other path"
grep -q '^other method: HTTP/1.1 405 ' <<<"$results" && ok "other method 405" || fail "other method"
grep -Eq '^slow client: cut off after ([4-9]|1[0-5])s$' <<<"$results" && ok "slow client cut off" || fail "slow client"
grep -Eq '^parallel: ([1-9][0-9]*) of 100 answered$' <<<"$results" && ok "parallel connections served or cut off" \
  || fail "parallel connections"
[ -n "$(probe state)" ] && ok "window answers" || fail "window does not answer"
ctl set 2e 26 60 >/dev/null
v=$(wait_query "tacmon_temperature_celsius$GPU" 30 60) && ok "next scrape correct after the hostile clients" \
  || fail "scrape after the hostile clients: $v"
page=$($CLIENTS get "$PORT")
tail -n +2 <<<"$page" | promtool check metrics >/dev/null 2>&1 && ok "page still valid" || fail "page after the hostile clients"

# --- other computers, a port in use, switched off --------------------------------
reg add "$KEY" /v MetricsRemote /t REG_DWORD /d 1 /f
wait_listening "$PORT" 30 "0.0.0.0" && ok "remote allowed: listens on every interface" \
  || fail "remote allowed: listening on [$(listening "$PORT")]"
BUSY=$($CLIENTS freeport)
python3 -c 'import socket,sys,time; s=socket.socket(); s.bind(("0.0.0.0", int(sys.argv[1]))); s.listen(1); time.sleep(120)' "$BUSY" &
BUSY_PID=$!
wait_listening "$BUSY" 20 "0.0.0.0" || fail "no other program on port $BUSY"
reg add "$KEY" /v MetricsPort /t REG_DWORD /d "$BUSY" /f
box=$(probe box 30)
grep -q "port $BUSY is in use" <<<"$box" && ok "port in use: message" || fail "port in use: no message [$box]"
kill "$BUSY_PID" 2>/dev/null
[ -n "$(probe state)" ] && ok "program goes on after the message" || fail "program gone after the message"
reg add "$KEY" /v MetricsPort /t REG_DWORD /d "$PORT" /f
wait_listening "$PORT" 30 "0.0.0.0" && ok "back on its port" || fail "not back on its port"
reg add "$KEY" /v MetricsEnable /t REG_DWORD /d 0 /f
wait_listening "$PORT" 30 "" && ok "switched off: port closed" || fail "switched off: still [$(listening "$PORT")]"

probe close >/dev/null
finish
