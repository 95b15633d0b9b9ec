#!/usr/bin/env bash
# Builds the web portal's CGI program and serves it with lighttpd over HTTPS
# on 127.0.0.1, over the demo data folder (made as the quick start makes
# it), with a certificate made here for this machine. The portal's front
# (HAProxy on didodevo/web/cgi/front.cfg) takes the public port, ends TLS
# and hands each request to lighttpd on the next port of 127.0.0.1. Prints
# the address to open and runs until Ctrl+C, which stops both; each one
# that ends meanwhile is started again (scripts/portal-run.sh). A port
# another process holds is told ("Port 8443 Is In Use") and nothing is
# started.
#   bash scripts/portal.sh            serves on port 8443 (lighttpd on 8444)
#   PORTAL_PORT=9443 bash scripts/portal.sh
#   PORTAL_SERVER_PORT=9000 names lighttpd's port
set -euo pipefail
cd "$(dirname "$0")/.."
port="${PORTAL_PORT:-8443}"
server_port="${PORTAL_SERVER_PORT:-$((port + 1))}"
say() { echo "portal: $*"; }
# A port another process holds (a site already running) ends this start
# before it writes anything of the site: the running site keeps its files
# and its front's secret.
free() {
  local p
  for p in "$port" "$server_port"; do
    if (: <>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      say "Port $p Is In Use: another process (a portal already running?) holds it (PORTAL_PORT and PORTAL_SERVER_PORT name others)"
      exit 1
    fi
  done
}
free

say "checking the Debian packages"
bash scripts/install-deps.sh
if command -v ccache >/dev/null 2>&1; then export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1; fi
cmake --preset default >/dev/null
say "building glass-portal and glass-setup"
cmake --build --preset default --target glass-portal glass-setup
if ! compgen -G "demo/data/[Gg][Cc][Pp].*" >/dev/null; then
  say "making the demo data folder demo/data"
  mkdir -p demo
  build/default/tools/setup/glass-setup --ini demo/glass.ini --examples platform/report/examples \
    --company "Demo Glass Co" demo/data
  build/default/tools/setup/glass-setup --examples didodevo/layouts demo/data
fi

free
site="$PWD/demo/portal"
www="$site/www"
mkdir -p "$www"
chmod 0700 "$site"
# The program under each name it answers to, and the page around its answers.
for name in Brandlow.exe Tremwick.exe CorvanCGI.exe; do
  install -m 0755 build/default/didodevo/web/cgi/glass-portal "$www/$name"
done
install -m 0644 didodevo/web/cgi/base.html "$www/base.html"
# The portal's own paths file, naming the demo's folders in full from
# www/ (demo/glass.ini names them from demo/).
build/default/tools/setup/glass-setup --repair --ini "$www/glass.ini" demo/data >/dev/null
# The web settings: the installation's cipher key (from the web.ini the
# setup tool wrote beside the paths file) and a state secret of this site,
# made once and kept.
if [ ! -f "$site/state.secret" ]; then
  (umask 077; openssl rand -hex 32 > "$site/state.secret")
fi
key="$(grep -h '^WebCipherKey=' demo/web.ini 2>/dev/null || true)"
if [ -z "$key" ]; then
  say "demo/web.ini holds no WebCipherKey: the portal runs on its built-in key (glass-setup --ini demo/glass.ini writes one)"
fi
{
  [ -z "$key" ] || echo "$key"
  echo "WebStateSecret=$(cat "$site/state.secret")"
} > "$www/web.ini"
chmod 0600 "$www/web.ini"
# The front's word to the program, made anew at each start: the front sends
# it on each request it passes on, and the program holds a refused log-on's
# pause itself on any request without it (front.cfg).
front_secret="$(openssl rand -hex 32)"
(umask 077; echo "FrontSecret=$front_secret" > "$www/front.ini")
chmod 0600 "$www/front.ini"
[ -f "$www/portal.ini" ] || echo "PlainLocal=No" > "$www/portal.ini"
if [ ! -f "$site/cert.pem" ]; then
  say "making a certificate for 127.0.0.1"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 365 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$site/key.pem" -out "$site/cert.pem" >/dev/null 2>&1
  chmod 0600 "$site/key.pem"
fi
# The front takes the certificate and its key in one file.
(umask 077; cat "$site/cert.pem" "$site/key.pem" > "$site/front.pem")
cat > "$site/lighttpd.conf" <<CONF
server.document-root = "$www"
server.bind = "127.0.0.1"
server.port = $server_port
server.modules = ("mod_access", "mod_cgi", "mod_openssl", "mod_rewrite", "mod_extforward")
server.errorlog = "$site/lighttpd-error.log"
ssl.engine = "enable"
ssl.pemfile = "$site/cert.pem"
ssl.privkey = "$site/key.pem"
# The settings, the page template and the log stay on the server.
url.access-deny = (".ini", ".log", ".html", "~")
cgi.assign = (".exe" => "")
# A body over the portal's 1 MB is refused (413) before the program runs.
server.max-request-size = 1024
# Each request runs a program of its own: at most this many connections at
# once, the rest wait their turn (the front sends at most 32 requests at a
# time, and 4 more from its pool apart, front.cfg).
server.max-connections = 256
# A connection that stops half way through its TLS handshake or its
# request is dropped after this many seconds, and so is a kept-alive one
# left idle. (Only the front connects here, a whole request at a time,
# taken whole before it is sent on; the deadlines, the share of one address
# and a refused log-on's pause are the front's, front.cfg.)
server.max-read-idle = 5
server.max-keep-alive-idle = 5
server.max-write-idle = 30
# Every connection comes through the front, which names its client in a
# PROXY line first: REMOTE_ADDR is the client's. The line is taken from
# 127.0.0.1 alone, so a client cannot name an address of its choosing.
extforward.hap-PROXY = "enable"
extforward.forwarder = ("127.0.0.1" => "trust")
index-file.names = ("Brandlow.exe")
# Other installations (a branch's head-office link) call the fixed path.
url.rewrite-once = ("^/Glass/CorvanCGI[.]exe$" => "/CorvanCGI.exe")
CONF
say "open https://127.0.0.1:$port/Brandlow.exe (the certificate is this machine's own: accept it once)"
say "a contact logs on with the portal user id and password its contact window gives it; Ctrl+C stops"
# Both run until Ctrl+C; either one that ends is started again
# (scripts/portal-run.sh, which tells it in demo/portal/serve.log).
PORTAL_SITE="$site" PORTAL_FRONT_SECRET="$front_secret" PORTAL_BIND=127.0.0.1 PORTAL_PORT="$port" \
  PORTAL_SERVER_PORT="$server_port" PORTAL_PEM="$site/front.pem" PORTAL_CA="$site/cert.pem" \
  exec bash scripts/portal-run.sh
