#!/usr/bin/env bash
# Builds the web portal's CGI program and serves it with lighttpd over HTTPS
# on 127.0.0.1, over the demo data folder (made as the quick start makes
# it), with a certificate made here for this machine. Prints the address to
# open and runs until Ctrl+C.
#   bash scripts/portal.sh            serves on port 8443
#   PORTAL_PORT=9443 bash scripts/portal.sh
set -euo pipefail
cd "$(dirname "$0")/.."
port="${PORTAL_PORT:-8443}"
say() { echo "portal: $*"; }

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

site="$PWD/demo/portal"
www="$site/www"
mkdir -p "$www"
chmod 0700 "$site"
# The program under each name it answers to, and the page around its answers.
for name in Brandlow.exe Tremwick.exe CorvanCGI.exe; do
  install -m 0755 build/default/didodevo/web/cgi/glass-portal "$www/$name"
done
install -m 0644 didodevo/web/cgi/base.html "$www/base.html"
cp demo/glass.ini "$www/glass.ini"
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
[ -f "$www/portal.ini" ] || echo "PlainLocal=No" > "$www/portal.ini"
if [ ! -f "$site/cert.pem" ]; then
  say "making a certificate for 127.0.0.1"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 365 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$site/key.pem" -out "$site/cert.pem" >/dev/null 2>&1
  chmod 0600 "$site/key.pem"
fi
cat > "$site/lighttpd.conf" <<CONF
server.document-root = "$www"
server.bind = "127.0.0.1"
server.port = $port
server.modules = ("mod_access", "mod_cgi", "mod_openssl", "mod_rewrite")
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
# once, the rest wait their turn. A refused log-on pauses its program only
# in one of the portal's 8 places to pause, so failing log-ons never hold
# them all.
server.max-connections = 256
# A connection that sends nothing, or stops half way through its TLS
# handshake or its request, is dropped after this many seconds, and so is
# a kept-alive one left idle: idle connections cannot hold the places above.
# (lighttpd 1.4.69 has no limit per address: mod_evasive was removed in
# 1.4.68, and its mod_magnet stand-in sees whole requests only.)
server.max-read-idle = 5
server.max-keep-alive-idle = 5
server.max-write-idle = 30
index-file.names = ("Brandlow.exe")
# Other installations (a branch's head-office link) call the fixed path.
url.rewrite-once = ("^/Glass/CorvanCGI[.]exe$" => "/CorvanCGI.exe")
CONF
say "open https://127.0.0.1:$port/Brandlow.exe (the certificate is this machine's own: accept it once)"
say "a contact logs on with the portal user id and password its contact window gives it; Ctrl+C stops"
exec /usr/sbin/lighttpd -D -f "$site/lighttpd.conf"
