#!/bin/sh
# run-packages-start-no-service.sh LIST - fails when a package of LIST (make run's list) is not
# installed, or ships a system service or a debconf question: make run installs these on a
# user's desktop, where nothing may start a service or stop to ask.
set -u
status=0
for package in $(grep -v -E '^\s*(#|$)' "$1"); do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        echo "$package: not installed"
        status=1
        continue
    fi
    services=$(dpkg -L "$package" | grep -E '^(/usr)?/lib/systemd/system/[^/]+\.(service|socket|timer)$|^/etc/init\.d/')
    if [ -n "$services" ]; then
        echo "$package ships services: $services"
        status=1
    fi
    if [ -e "/var/lib/dpkg/info/$package.templates" ] || [ -e "/var/lib/dpkg/info/$package:amd64.templates" ]; then
        echo "$package asks debconf questions"
        status=1
    fi
done
[ $status -eq 0 ] && echo "$(grep -c -v -E '^\s*(#|$)' "$1") packages, none with a service or a question"
exit $status
