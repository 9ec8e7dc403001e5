#!/bin/sh
# Makes the users the tests start the program as, when the tests run as root (as CI does); run
# by another user it leaves the machine alone and those tests are skipped.
set -eu
[ "$(id -u)" -eq 0 ] || exit 0
for user in kx-test-anna kx-test-boris; do
    if ! id -u "$user" >/dev/null 2>&1; then
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    fi
done
