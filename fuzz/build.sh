#!/bin/sh
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan.
#   fuzz/build.sh [output folder]      (default: build/fuzz)
# Run one with e.g.:  build/fuzz/fuzz_import -max_total_time=600 build/fuzz/corpus_import
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/build/fuzz}
mkdir -p "$out"
CXX=${CXX:-clang++}
flags="-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
qt=$(pkg-config --cflags --libs Qt6Core Qt6SerialPort)
device="$root/device"
sources="$device/BridgeEnumerator.cpp $device/BridgeEvent.cpp $device/BridgeStatus.cpp $device/TtyCustomBaud.cpp
  $device/TtyPort.cpp $device/VirtualBridgeDirectory.cpp $device/BridgeApi.cpp $device/FtFunctionTable.cpp $device/FTDIchip.cpp
  $device/FTDIthread.cpp $device/FtdiEventReceiver.cpp $device/HashTable.cpp $device/Clock.cpp
  $root/common/Cp1250.cpp $device/DeviceReplies.cpp $device/DeviceDiscovery.cpp $device/CommandExchange.cpp
  $device/DeviceImport.cpp"
includes="-I$device -I$root/common"
# shellcheck disable=SC2086
$CXX $flags $includes "$here/fuzz_replies.cpp" $device/DeviceReplies.cpp $root/common/Cp1250.cpp $qt -o "$out/fuzz_replies"
# shellcheck disable=SC2086
$CXX $flags $includes "$here/fuzz_import.cpp" $sources $qt -o "$out/fuzz_import"
mkdir -p "$out/corpus_replies" "$out/corpus_import"
cp "$here"/seeds/replies/* "$out/corpus_replies/" 2>/dev/null || true
cp "$here"/seeds/import/* "$out/corpus_import/" 2>/dev/null || true
echo "built $out/fuzz_replies and $out/fuzz_import"
