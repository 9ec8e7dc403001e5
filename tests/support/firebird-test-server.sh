#!/usr/bin/env bash
# firebird-test-server.sh start|stop DIR [SCHEMA]
#
# A Firebird server of the tests' own: no system service and no root-only path. `start` makes DIR
# afresh (ending a server a crashed earlier run left behind in it), builds a configuration that
# listens on a free loopback port with a security database of its own, gives SYSDBA a password,
# starts the server, creates DIR/KRVbase.fdb on it from SCHEMA and writes DIR/server.env
# (KX_SERVER_PORT, KX_SERVER_PASSWORD, KX_SERVER_DATABASE) for the tests. `stop` ends it;
# `resume` starts it again on the same port with the databases it had (a server back after a fault).
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
schema=${3:-}
engine=${KX_FIREBIRD_ENGINE:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
password=testserver
root=$dir/root

stop_server() {
  if [[ -f $dir/server.pid ]]; then
    local pid
    pid=$(cat "$dir/server.pid")
    # Only a server started from this folder is ended.
    if [[ -n $pid ]] && grep -qs "FIREBIRD=$root" "/proc/$pid/environ" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/server.pid"
  fi
}

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

wait_for_port() {
  for _ in $(seq 150); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; then return 0; fi
    kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

case $action in
stop)
  stop_server
  exit 0
  ;;
resume)
  stop_server
  # shellcheck disable=SC1091
  source "$dir/server.env"
  FIREBIRD=$root FIREBIRD_LOCK=$dir/lock setsid /usr/sbin/firebird >>"$dir/server.log" 2>&1 </dev/null &
  echo $! >"$dir/server.pid"
  wait_for_port "$KX_SERVER_PORT" || { cat "$dir/server.log" >&2; exit 1; }
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop|resume DIR [SCHEMA]" >&2
  exit 2
  ;;
esac

[[ -x /usr/sbin/firebird ]] || { echo "firebird3.0-server is not installed (/usr/sbin/firebird)" >&2; exit 1; }
stop_server
rm -rf "$dir"
mkdir -p "$root" "$dir/lock" "$dir/databases"
for part in plugins intl lib UDF firebird.msg; do
  ln -s "$engine/$part" "$root/$part"
done
cat >"$root/plugins.conf" <<CONF
Plugin = UDR {
	Module = \$(dir_plugins)/udr_engine
	Config = UDR_config
}
Config = UDR_config {
	path = \$(dir_plugins)/udr
}
CONF
: >"$root/databases.conf"

export FIREBIRD=$root FIREBIRD_LOCK=$dir/lock
write_config() {
  cat >"$root/firebird.conf" <<CONF
RemoteServicePort = $1
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
IpcName = KX_TEST_$1
ServerMode = Super
UdfAccess = None
CONF
}
write_config 0
# The security database: an empty database in which the user manager keeps its users.
echo "create database '$root/security3.fdb';" | isql-fb -q -bail
echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
  isql-fb -q -bail -user SYSDBA "$root/security3.fdb"

for attempt in 1 2 3 4 5; do
  port=$(free_port)
  write_config "$port"
  setsid /usr/sbin/firebird >"$dir/server.log" 2>&1 </dev/null &
  echo $! >"$dir/server.pid"
  wait_for_port "$port" && break
  stop_server
  echo "server did not start on port $port (attempt $attempt)" >&2
  [[ $attempt == 5 ]] && { cat "$dir/server.log" >&2; exit 1; }
done

database=$dir/KRVbase.fdb
if [[ -n $schema ]]; then
  {
    echo "SET SQL DIALECT 3;"
    echo "CREATE DATABASE '127.0.0.1/$port:$database' USER 'SYSDBA' PASSWORD '$password' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;"
    cat "$schema"
  } | env -u FIREBIRD isql-fb -q -bail
fi
cat >"$dir/server.env" <<ENV
KX_SERVER_PORT=$port
KX_SERVER_PASSWORD=$password
KX_SERVER_DATABASE=$database
ENV
echo "Firebird test server on 127.0.0.1/$port (folder $dir)"
