/*
 * Turns a ConnectionDiagnosis into advice text in the user's language. Each Problem selects one
 * text key in the ConnectionAdvice section, with an English default, and fills its placeholders
 * from the diagnosis. A busy port gets extra detail from the helpers in the anonymous namespace:
 * one paragraph per listed process, with commands chosen by the process name. offersDriverSetup
 * tells the caller which problems the driver set-up addresses.
 */
#include "ConnectionAdvice.h"

#include "LanguageEngine.h"

namespace {

using Problem = ConnectionDiagnosis::Problem;

// Two process names get their own stop commands; every other name gets the generic text. For
// example, a process "foo" with pid 1234 reads "foo (process 1234). Close that program, or end it
// with: kill 1234".
QString holderAdvice(const SystemProbe::Process &holder, const LanguageEngine &language) {
    const QString pid = QString::number(holder.pid);
    const QString s = QString::fromLatin1(ConnectionAdvice::section);
    // The name comparison is exact and case-sensitive, so any other spelling falls through to the
    // generic text.
    if (holder.name == QLatin1String("ModemManager"))
        return language
            .text(s, "HolderModemManager",
                  "ModemManager (process %1) takes serial adapters for modems. Stop it with:\n"
                  "    sudo systemctl stop ModemManager\n"
                  "and keep it from starting again with:\n"
                  "    sudo systemctl disable ModemManager")
            .arg(pid);
    if (holder.name == QLatin1String("brltty"))
        return language
            .text(s, "HolderBrltty",
                  "brltty (process %1) takes serial adapters for braille displays. Stop it with:\n"
                  "    sudo systemctl stop brltty.service brltty-udev.service\n"
                  "or, if no braille display is used here, remove it:\n"
                  "    sudo apt remove brltty")
            .arg(pid);
    // The two-argument arg fills %1 with the name and every %2 with the pid, so the pid appears in
    // both places.
    return language
        .text(s, "HolderOther", "%1 (process %2). Close that program, or end it with:\n    kill %2")
        .arg(holder.name, pid);
}

// holdersSeen decides the wording. When it is set, the listed processes are presented as the
// port's holders. When it is not, the holder is called unnamed, and any listed processes are
// offered only as running suspects.
QString busyText(const ConnectionDiagnosis &d, const LanguageEngine &language) {
    const QString s = QString::fromLatin1(ConnectionAdvice::section);
    QStringList holders;
    for (const SystemProbe::Process &holder : d.holders)
        holders << holderAdvice(holder, language);
    if (d.holdersSeen)
        return language.text(s, "PortBusy", "The device's port %1 is held by another program:\n\n%2")
            .arg(d.port, holders.join(QStringLiteral("\n\n")));
    QString text = language
                       .text(s, "PortBusyUnseen",
                             "The device's port %1 is held by another program, which could not be named "
                             "(it runs as another user).")
                       .arg(d.port);
    // Paragraphs are separated by blank lines, and an empty list adds no suspects paragraph.
    if (!holders.isEmpty())
        text += QStringLiteral("\n\n") +
                language
                    .text(s, "PortBusySuspects",
                          "These programs, known to take USB serial adapters, are running:\n\n%1")
                    .arg(holders.join(QStringLiteral("\n\n")));
    return text;
}

} // namespace

// These are the two problems whose texts point to the set-up: a driver that is not loaded, and a
// port the user may not open.
bool ConnectionAdvice::offersDriverSetup(const ConnectionDiagnosis &diagnosis) {
    return diagnosis.problem == Problem::DriverNotLoaded || diagnosis.problem == Problem::NoPermission;
}

QString ConnectionAdvice::text(const ConnectionDiagnosis &d, const LanguageEngine &language) {
    const QString s = QString::fromLatin1(section);
    // Every case returns its own text, so no case falls through to the next.
    switch (d.problem) {
    case Problem::NoUsbDevice:
        return language.text(
            s, "NoUsbDevice",
            "No KX device is connected: there is no USB serial adapter of the kind the KX "
            "device uses on the USB bus.\n\n"
            "Check that the cable is plugged in at both ends and that the device is switched "
            "on, then press START again.");
    case Problem::DriverNotLoaded:
        return language
            .text(s, "DriverNotLoaded",
                  "A USB serial adapter of the kind the KX device uses is connected (%1), but the system "
                  "made no serial port for it: its driver (ftdi_sio) is not loaded.\n\n"
                  "Run the driver set-up: it loads the driver and lets the logged-in user open the "
                  "device. Then press START again.")
            .arg(d.adapter);
    case Problem::NoPermission:
        // An empty portGroup means no group may use the port, so no group can be named for
        // usermod. The text points to the set-up rule and the dialout group instead.
        if (d.portGroup.isEmpty())
            return language
                .text(s, "NoPermissionOwnerOnly",
                      "The device's port %1 cannot be opened: the user %2 is not allowed to use it, and "
                      "no group of users is.\n\n"
                      "Run the driver set-up: its rule opens the device to the group dialout and to the "
                      "logged-in user. If it still cannot be opened, add the user to that group with this "
                      "command, then log out and log in again:\n\n"
                      "    sudo usermod -aG dialout %2")
                .arg(d.port, d.userName);
        return language
            .text(s, "NoPermission",
                  "The device's port %1 cannot be opened: the user %2 is not allowed to use it. The port "
                  "belongs to the group %3.\n\n"
                  "Add the user to that group with this command, then log out and log in again:\n\n"
                  "    sudo usermod -aG %3 %2\n\n"
                  "Or run the driver set-up: its rule gives the logged-in user access to the device.")
            .arg(d.port, d.userName, d.portGroup);
    case Problem::PortBusy:
        return busyText(d, language);
    case Problem::NoAnswer:
        return language
            .text(s, "NoAnswer",
                  "The device's port %1 opens, but the device on it does not answer as a KX device.\n\n"
                  "The device may be switched off or busy in another mode (leave any menu on the "
                  "device), or it is not a KX device. Switch it on, return it to its main screen and "
                  "press START again.")
            .arg(d.port);
    }
    // Reached only when the problem matches none of the cases; the result is then empty.
    return {};
}
