#pragma once

#include "BridgeInfo.h"

#include <QList>

// Every bridge the program can reach: FTDI adapters the kernel exposes as ttys first, then the
// registered virtual bridges.
namespace BridgeEnumerator {
QList<BridgeInfo> attachedBridges();
}
