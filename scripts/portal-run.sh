#!/usr/bin/env bash
# Runs the portal's two servers, lighttpd and its front (HAProxy on
# didodevo/web/cgi/front.cfg), and starts either again when it ends, for
# whatever reason (a crash, a kill), until it is asked to stop (Ctrl+C,
# SIGTERM): the portal keeps serving when a part of it dies. Each start and
# end is told on its output and in the site's serve.log. scripts/portal.sh
# runs it once the site is made; the portal's tests run it on a site of
# their own. Named from the environment:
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

server=0 front=0 server_began=0 front_began=0
start_server() {
  # The front's secret is the front's alone: lighttpd and the programs it
  # runs never hold it.
  env -u PORTAL_FRONT_SECRET /usr/sbin/lighttpd -D -f "$site/lighttpd.conf" &
  server=$! server_began=$SECONDS
  say "lighttpd started (process $server)"
}
start_front() {
  /usr/sbin/haproxy -db -f "$config" 2>>"$site/front.log" &
  front=$! front_began=$SECONDS
  say "the front started (process $front)"
}
# The front is stopped softly: the requests under way finish (5 s at most).
stop() {
  trap - INT TERM
  say "stopping"
  # Only a server that runs: a pid already waited for may be another
  # program's by now, and 0 would be this script's own group.
  if [ "$front" -gt 0 ]; then
    kill -USR1 "$front" 2>/dev/null
    wait "$front" 2>/dev/null
  fi
  if [ "$server" -gt 0 ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  say "stopped"
  exit 0
}
trap stop INT TERM

start_server
start_front
while true; do
  # Returns when one of them ends, or at once on a signal (the trap runs).
  wait -n -p ended "$server" "$front"
  status=$?
  [ -n "${ended:-}" ] || continue
  # One that ends within a second of its start is started again a second
  # later, so a server that cannot start does not spin.
  if [ "$ended" = "$server" ]; then
    server=0
    say "lighttpd ended (status $status; its log: $site/lighttpd-error.log): starting it again"
    [ $((SECONDS - server_began)) -ge 1 ] || sleep 1
    start_server
  elif [ "$ended" = "$front" ]; then
    front=0
    say "the front ended (status $status; its log: $site/front.log): starting it again"
    [ $((SECONDS - front_began)) -ge 1 ] || sleep 1
    start_front
  fi
  unset ended
done
