#pragma once

#include <QString>

// Text from the device as it is shown: control characters (a device name may carry them) become
// their visible control pictures (BEL as "␇", DEL as "␡") instead of a font's empty boxes or
// nothing at all. The stored text keeps them unchanged; only what is shown changes.
namespace VisibleText {

QString of(const QString &text);

} // namespace VisibleText
