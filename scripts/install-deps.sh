#!/usr/bin/env bash
# install-deps.sh LIST... - installs the Debian packages named in the list files (one per line)
# that are not installed yet; with no list, run-packages.txt.
#
# Nothing it installs starts a system service or asks a question: apt runs without a terminal
# question (noninteractive), a policy-rc.d that refuses every start is in place while it runs,
# and the services that newly installed packages enable for the next boot are disabled again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- "$here/run-packages.txt"
mapfile -t wanted < <(cat "$@" | grep -v -E '^\s*(#|$)' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}

policy=/usr/sbin/policy-rc.d
own_policy=false
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\n# Written by KX_Data'\''s install-deps.sh while it installs: no service starts.\nexit 101\n' |
    "${as_root[@]}" tee "$policy" >/dev/null
  "${as_root[@]}" chmod 755 "$policy"
  own_policy=true
fi
remove_policy() { if $own_policy; then "${as_root[@]}" rm -f "$policy"; fi; }
trap remove_policy EXIT

before=$(installed_packages)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"

# Services of packages installed just now (as asked for or pulled in) stay off at the next
# boot too; a service that was there before is left as it was.
for package in $(comm -13 <(echo "$before") <(installed_packages)); do
  while read -r file; do
    case $file in
    /lib/systemd/system/*.service | /lib/systemd/system/*.socket | /usr/lib/systemd/system/*.service | /usr/lib/systemd/system/*.socket)
      [[ $file == *@.* ]] || "${as_root[@]}" deb-systemd-helper disable "$(basename "$file")" >/dev/null 2>&1 || true
      ;;
    /etc/init.d/*)
      "${as_root[@]}" update-rc.d "$(basename "$file")" disable >/dev/null 2>&1 || true
      ;;
    esac
  done < <(dpkg -L "$package" 2>/dev/null)
done
