/*
 * Reads and writes the main window's layout as INI keys in one group. Every number is checked
 * against a range, and a missing, unparsable or out-of-range key falls back to a "not stored"
 * value. Column lists are kept as numbered key pairs per grid and read back until the first
 * missing width.
 */
#include "StoredLayout.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString group = QStringLiteral("MainUniKXForm");
// Upper bound for any stored pixel value; larger numbers count as not stored.
constexpr int maxPixels = 100000;

// A missing or non-numeric key fails toInt, so it gives the fallback just like an out-of-range
// value.
int boundedInt(const QSettings &s, const QString &key, int low, int high, int fallback) {
    bool ok = false;
    const int v = s.value(key).toInt(&ok);
    return ok && v >= low && v <= high ? v : fallback;
}

QDate date(const QSettings &s, const QString &key) {
    const QDate d = QDate::fromString(s.value(key).toString(), Qt::ISODate);
    // A missing or malformed value gives a null date, which save then skips.
    return d.isValid() ? d : QDate();
}

QList<StoredLayout::Column> columns(QSettings &s, const QString &grid) {
    QList<StoredLayout::Column> out;
    // At most 16 columns are read, matching the position range 0 to 15.
    for (int i = 0; i < 16; ++i) {
        const QString prefix = QString("%1.Column%2.").arg(grid).arg(i);
        // Reading stops at the first index without a Width, so columns after a gap are ignored.
        if (!s.contains(prefix + "Width"))
            break;
        StoredLayout::Column c;
        // An out-of-range position or width is kept as -1 while the column still counts.
        c.position = boundedInt(s, prefix + "Position", 0, 15, -1);
        c.width = boundedInt(s, prefix + "Width", 1, maxPixels, -1);
        out << c;
    }
    return out;
}

void writeColumns(QSettings &s, const QString &grid, const QList<StoredLayout::Column> &list) {
    for (int i = 0; i < list.size(); ++i) {
        const QString prefix = QString("%1.Column%2.").arg(grid).arg(i);
        s.setValue(prefix + "Position", list[i].position);
        s.setValue(prefix + "Width", list[i].width);
    }
}
} // namespace

StoredLayout StoredLayout::load(const QString &file) {
    StoredLayout layout;
    QSettings s(file, QSettings::IniFormat);
    // A file that fails to read gives the defaults untouched.
    if (s.status() != QSettings::NoError)
        return layout;
    s.beginGroup(group);
    const int left = boundedInt(s, "Left", -maxPixels, maxPixels, 0);
    const int top = boundedInt(s, "Top", -maxPixels, maxPixels, 0);
    const int width = boundedInt(s, "Width", 100, maxPixels, -1);
    const int height = boundedInt(s, "Height", 100, maxPixels, -1);
    // A width or height under 100 or unreadable leaves geometry null; left and top alone never set
    // it.
    if (width > 0 && height > 0)
        layout.geometry = QRect(left, top, width, height);
    // Any value other than "maximized" means a normal window.
    layout.maximized = s.value("WindowState").toString() == "maximized";
    layout.dateFrom = date(s, "dtpDataOd.Date");
    layout.dateTo = date(s, "dtpDataDo.Date");
    layout.leftPanelWidth = boundedInt(s, "Panel3.Width", 0, maxPixels, -1);
    layout.objectColumns = columns(s, "JvDBUGTempObjects");
    layout.resultColumns = columns(s, "JvDBUGTemp_details");
    return layout;
}

bool StoredLayout::save(const QString &file) const {
    // The folder is created first so that a first save into a new configuration folder can write.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(group);
    // Only parts that hold a stored value are written, so a default never overwrites what the file
    // has.
    if (!geometry.isNull()) {
        s.setValue("Left", geometry.left());
        s.setValue("Top", geometry.top());
        s.setValue("Width", geometry.width());
        s.setValue("Height", geometry.height());
    }
    s.setValue("WindowState", maximized ? "maximized" : "normal");
    if (dateFrom.isValid())
        s.setValue("dtpDataOd.Date", dateFrom.toString(Qt::ISODate));
    if (dateTo.isValid())
        s.setValue("dtpDataDo.Date", dateTo.toString(Qt::ISODate));
    if (leftPanelWidth >= 0)
        s.setValue("Panel3.Width", leftPanelWidth);
    writeColumns(s, "JvDBUGTempObjects", objectColumns);
    writeColumns(s, "JvDBUGTemp_details", resultColumns);
    s.endGroup();
    // Flushes now so that status reflects the write's result.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString StoredLayout::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/KorvaKX.cfp";
}
