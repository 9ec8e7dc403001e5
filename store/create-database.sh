#!/usr/bin/env bash
# create-database.sh SCHEMA OUTPUT: builds a fresh database file OUTPUT from SCHEMA with isql-fb.
# The file is first built under a temporary name, so a failed run never leaves a half database.
set -euo pipefail
schema=$1
out=$2
tmp="$out.building.$$"
rm -f "$tmp"
# A lock folder of its own, so no other program using the embedded engine can hold this up.
FIREBIRD_LOCK=$(mktemp -d)
export FIREBIRD_LOCK
trap 'rm -f "$tmp"; rm -rf "$FIREBIRD_LOCK"' EXIT
{
  echo "SET SQL DIALECT 3;"
  echo "CREATE DATABASE '$tmp' USER 'SYSDBA' PASSWORD 'trowbelin' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;"
  cat "$schema"
} | isql-fb -q -bail -user SYSDBA -password trowbelin
chmod 0664 "$tmp"
mv -f "$tmp" "$out"
