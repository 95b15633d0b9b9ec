#!/usr/bin/env bash
# Runs the portal's two servers, lighttpd and its front (HAProxy on
# didodevo/web/cgi/front.cfg), and starts again each one that has ended,
# for whatever reason (a crash, a kill, both at once), until it is asked to
# stop (Ctrl+C, SIGTERM, SIGHUP), which stops both: the portal keeps
# serving when a part of it dies. A server that runs but does not answer a
# request through its own port (stopped, hung) is a server that is down:
# it is ended and started again. Each start and end is told on its output
# and in the site's serve.log. A server that cannot take its port, or any
# socket of its own (another site holds it), is told so, and after a few
# tries the script stops the other and ends (status 1). Each server is stopped too when this script
# dies without stopping it (SIGKILL): none is left running unwatched.
# scripts/portal.sh runs it once the site is made; the portal's tests run
# it on a site of their own. Named from the environment:
#   PORTAL_SITE          the site's folder: lighttpd.conf in it, the logs
#                        (lighttpd-error.log, front.log, serve.log) go there
#   PORTAL_PORT          the public port, on PORTAL_BIND (127.0.0.1 unless set)
#   PORTAL_SERVER_PORT   lighttpd's port on 127.0.0.1
#   PORTAL_PEM           the certificate and its key, in one file
#   PORTAL_CA            the certificate lighttpd serves with
#   PORTAL_FRONT_SECRET  the front's word to the program (its front.ini)
#   PORTAL_FRONT_CONFIG  (optional) the front's configuration, instead of
#                        didodevo/web/cgi/front.cfg
set -uo pipefail
cd "$(dirname "$0")/.."
site="$PORTAL_SITE"
config="${PORTAL_FRONT_CONFIG:-$PWD/didodevo/web/cgi/front.cfg}"
export PORTAL_BIND="${PORTAL_BIND:-127.0.0.1}" PORTAL_PORT PORTAL_SERVER_PORT PORTAL_PEM PORTAL_CA PORTAL_FRONT_SECRET
say() { echo "portal: $(date '+%F %T') $*" | tee -a "$site/serve.log"; }
# A port another process holds is tried this many times in a row.
tries=3
# A server is asked for an answer through its own port every second once
# it has run this many seconds; one that gives none within answer_within
# seconds this many times in a row is ended and started again.
settle=3 answer_within=3 misses=2

# Each server by its role: its name, process, when it began (the process's
# start time, which tells it from a later process given the same number),
# its log, where its log stood at its start, its port, and the starts in a
# row that found its port taken.
declare -A name=([server]=lighttpd [front]="the front") pid=([server]=0 [front]=0) born=() began=()
declare -A log=([server]="$site/lighttpd-error.log" [front]="$site/front.log") logged=()
declare -A port=([server]="$PORTAL_SERVER_PORT" [front]="$PORTAL_PORT") taken=([server]=0 [front]=0)
declare -A missed=([server]=0 [front]=0)

# The start time of process $1 while it runs; nothing once it has ended
# (a zombie has ended).
start_time() {
  local stat fields
  [ "$1" -gt 0 ] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  read -ra fields <<<"${stat##*) }"
  [ "${fields[0]}" != Z ] && echo "${fields[19]}"
}
running() { [ "${pid[$1]}" -gt 0 ] && [ "$(start_time "${pid[$1]}")" = "${born[$1]}" ]; }

# Whether server $1 answers a request through its own port: lighttpd any
# answer to a path of nothing (the PROXY line first, as the front sends
# it), the front its own answer (monitor-uri, front.cfg), which needs no
# lighttpd. Only that it answers counts, so its certificate is not checked.
answers() {
  local host="$PORTAL_BIND" code
  case "$host" in 0.0.0.0 | "" | "*") host=127.0.0.1 ;; "::") host=::1 ;; esac
  if [ "$1" = server ]; then
    code=$(curl -sk -o /dev/null -w '%{http_code}' --max-time "$answer_within" --haproxy-protocol \
      "https://127.0.0.1:${port[server]}/portal-alive" 2>/dev/null)
  else
    code=$(curl -sk -o /dev/null -w '%{http_code}' --max-time "$answer_within" \
      "https://$host:${port[front]}/portal-alive" 2>/dev/null)
  fi
  [ -n "$code" ] && [ "$code" != 000 ]
}

# Each running server that has settled is asked at once; one that missed
# too often is ended (SIGKILL, which a stopped process takes too), to be
# found down and started again.
look_in() {
  local role
  declare -A asked=()
  for role in server front; do
    running "$role" && [ $((SECONDS - began[$role])) -ge "$settle" ] || continue
    answers "$role" &
    asked[$role]=$!
  done
  for role in "${!asked[@]}"; do
    if wait "${asked[$role]}"; then
      missed[$role]=0
    elif running "$role"; then
      missed[$role]=$((missed[$role] + 1))
      if [ "${missed[$role]}" -ge "$misses" ]; then
        say "${name[$role]} does not answer on port ${port[$role]} (process ${pid[$role]}): ending it"
        kill -KILL "${pid[$role]}" 2>/dev/null
      fi
    fi
  done
}

# Each server is handed the signal that stops it should this script die
# first (the front's is its soft stop). The front's secret is the front's
# alone: lighttpd and the programs it runs never hold it.
start() {
  logged[$1]=$(stat -c %s "${log[$1]}" 2>/dev/null || echo 0)
  if [ "$1" = server ]; then
    env -u PORTAL_FRONT_SECRET setpriv --pdeathsig TERM /usr/sbin/lighttpd -D -f "$site/lighttpd.conf" \
      2>>"${log[$1]}" &
  else
    setpriv --pdeathsig USR1 /usr/sbin/haproxy -db -f "$config" 2>>"${log[$1]}" &
  fi
  pid[$1]=$! began[$1]=$SECONDS missed[$1]=0
  born[$1]=$(start_time "${pid[$1]}")
  # One that ended already is found down at the next look.
  [ -n "${born[$1]}" ] || born[$1]=gone
  say "${name[$1]} started (process ${pid[$1]})"
}

# The front is stopped softly: the requests under way finish (5 s at most).
stop() {
  trap - INT TERM HUP
  say "stopping"
  # Only a server that runs: a number already waited for may be another
  # program's by now.
  if running front; then
    kill -USR1 "${pid[front]}" 2>/dev/null
    wait "${pid[front]}" 2>/dev/null
  fi
  if running server; then
    kill "${pid[server]}" 2>/dev/null
    wait "${pid[server]}" 2>/dev/null
  fi
  say "stopped"
  exit "${1:-0}"
}
trap stop INT TERM HUP

start server
start front
while true; do
  # Every server down is told, and each one that ended within a second of
  # its start is started again a second later, so that one that cannot
  # start does not spin.
  down=() pause=0
  for role in server front; do
    running "$role" && continue
    wait "${pid[$role]}" 2>/dev/null
    status=$?
    pid[$role]=0
    if [ $((SECONDS - began[$role])) -le 1 ] &&
      tail -c +$((logged[$role] + 1)) "${log[$role]}" 2>/dev/null |
      grep -q -E "Address already in use|cannot bind"; then
      taken[$role]=$((taken[$role] + 1))
      say "Port ${port[$role]} Is In Use: ${name[$role]} cannot take it (try ${taken[$role]} of $tries)"
      if [ "${taken[$role]}" -ge "$tries" ]; then
        say "another process holds port ${port[$role]}: the portal stops"
        stop 1
      fi
    else
      taken[$role]=0
      say "${name[$role]} ended (status $status; its log: ${log[$role]}): starting it again"
    fi
    [ $((SECONDS - began[$role])) -ge 1 ] || pause=1
    down+=("$role")
  done
  # (Waited for so that a signal is taken at once.)
  if [ "$pause" = 1 ]; then
    sleep 1 &
    wait $!
  fi
  for role in "${down[@]}"; do start "$role"; done
  look_in
  # Woken when any child ends, or after a second, or at once on a signal
  # (the trap runs).
  sleep 1 &
  tick=$!
  wait -n
  kill "$tick" 2>/dev/null
  wait "$tick" 2>/dev/null
done
