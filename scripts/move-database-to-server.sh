#!/usr/bin/env bash
# move-database-to-server.sh FILE HOST[/PORT]:PATH [USER]
#
# Copies the program's database file FILE (KRVbase.fb) into a new database PATH on a Firebird
# server with gbak: a backup of the file, then a restore of that backup onto the server. USER
# (SYSDBA when left out) owns the new database; the password is taken from ISC_PASSWORD or asked.
# Close the program first: the embedded file is open to one program at a time. FILE is only read,
# and an existing database on the server is never replaced (gbak refuses to).
set -euo pipefail
if [[ $# -lt 2 ]]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
file=$1
target=$2
user=${3:-SYSDBA}
[[ -f $file ]] || { echo "no such database file: $file" >&2; exit 1; }
if [[ -z ${ISC_PASSWORD:-} ]]; then
  read -r -s -p "Password of $user on the server: " ISC_PASSWORD
  echo >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The embedded engine keeps its lock files in a folder of this run's own.
FIREBIRD_LOCK=$work/lock gbak -b -g -user SYSDBA -password trowbelin "$file" "$work/KRVbase.fbk"
ISC_PASSWORD=$ISC_PASSWORD gbak -c -user "$user" "$work/KRVbase.fbk" "$target"
echo "Copied $file to $target"
