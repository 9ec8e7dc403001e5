#!/usr/bin/env bash
# Try KX_Data without a device:   make demo [KIND=cows|sheep|pigs]
#                          or:    scripts/demo.sh [cows|sheep|pigs]   (after make build)
#
# Starts kxsim, the KX device simulator, with a sample device of one kind - the animals and
# results of device/sim/demo/<kind>.txt (12 to 18 animals, results from August to November
# 2026) - and then KX_Data from the program folder. Press START in KX_Data: it finds the
# simulated device, imports its animals and their results (about 1.3 s per animal, as with a
# real device), switches to the device's kind and lists them. kxsim stops when KX_Data exits.
#
# KX_Data imports from the first KX bridge it finds, so the demo offers one device at a time:
# cows and horses by default, KIND=sheep (sheep and goats) or KIND=pigs for the others. The
# import goes into the program's own database beside the executable (<build>/bin/KRVbase.fb),
# like a real import; importing the same sample again adds nothing twice.
#
# BUILD names the build folder (default: build, relative to the source tree).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-build}
[[ $build == /* ]] || build="$root/$build"
bin="$build/bin"
kind=${1:-cows}

case "$kind" in
cows) kind_character=1 serial=PP260501 title="cows and horses" ;;
sheep) kind_character=2 serial=PP260602 title="sheep and goats" ;;
pigs) kind_character=4 serial=PP260704 title="pigs" ;;
*)
    echo "demo: unknown kind \"$kind\" (cows, sheep or pigs)" >&2
    exit 2
    ;;
esac

data="$root/device/sim/demo/$kind.txt"
for needed in "$bin/kxsim" "$bin/KX_Data"; do
    if [[ ! -x $needed ]]; then
        echo "demo: $needed is missing; run make build first" >&2
        exit 1
    fi
done

if [[ -n ${XDG_RUNTIME_DIR:-} ]]; then
    bridges="$XDG_RUNTIME_DIR/kx-bridges"
else
    bridges="/tmp/kx-bridges-$(id -u)"
fi

simulator_log=$(mktemp)
simulator=""
# shellcheck disable=SC2317  # called by the trap
stop_simulator() {
    if [[ -n $simulator ]] && kill -0 "$simulator" 2>/dev/null; then
        kill -TERM "$simulator" 2>/dev/null || true
        wait "$simulator" 2>/dev/null || true
    fi
    rm -f "$simulator_log"
}
trap stop_simulator EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A session of its own keeps Ctrl+C in this terminal away from the simulator while KX_Data runs;
# the trap above stops it.
setsid "$bin/kxsim" --serial "$serial" --kind "$kind_character" --data "$data" >"$simulator_log" 2>&1 &
simulator=$!

# kxsim prints one line once its bridge is offered.
for _ in $(seq 50); do
    grep -q '^kxsim: device' "$simulator_log" && break
    if ! kill -0 "$simulator" 2>/dev/null; then
        cat "$simulator_log" >&2
        echo "demo: kxsim did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q '^kxsim: device' "$simulator_log"; then
    echo "demo: kxsim did not offer its device within 5 seconds" >&2
    exit 1
fi

others=$(find "$bridges" -maxdepth 1 -type f ! -name "$serial" 2>/dev/null | wc -l)
objects=$(grep -c '^object ' "$data")
cat <<EOF

  KX_Data demo: a simulated KX device for $title ($objects animals), bridge $serial.

  1. Press START in KX_Data. The progress window shows "Searching", then "Importing data";
     the import takes about $(((objects * 13 + 19) / 10)) seconds.
  2. The animals appear in the left list; click one to see its results, tick objects and
     results to chart, print or export them.
  3. Close KX_Data to end the demo (the simulator stops with it).
     Another kind: make demo KIND=cows, KIND=sheep or KIND=pigs.

EOF
if ((others > 0)); then
    echo "  Note: $others other simulated device(s) are offered in $bridges;" \
        "KX_Data imports from the first one it finds." >&2
fi

status=0
(cd "$bin" && ./KX_Data) || status=$?
exit "$status"
