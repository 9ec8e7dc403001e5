#pragma once

#include "SystemProbe.h"

// Why the device was not found, with what the user needs to put it right.
struct ConnectionDiagnosis {
    enum class Problem {
        NoUsbDevice,     // no FTDI adapter on the bus and no bridge offered
        DriverNotLoaded, // an FTDI adapter with no terminal bound to it
        NoPermission,    // the terminal exists but this user may not open it
        PortBusy,        // another process holds the terminal
        NoAnswer,        // the terminal opens; the device is silent or not a KX device
    };

    Problem problem = Problem::NoUsbDevice;
    QString port;      // the terminal concerned (all but NoUsbDevice and DriverNotLoaded)
    QString adapter;   // DriverNotLoaded: product and bus name of the adapter without a driver
    QString userName;  // NoPermission
    QString portGroup; // NoPermission: the group whose members may open the port, if any
    // PortBusy: the processes seen holding the port; when none can be seen (they belong to
    // another user), the running programs known to take USB serial adapters.
    QList<SystemProbe::Process> holders;
    bool holdersSeen = true;
    bool runningAsRoot = false;
};
