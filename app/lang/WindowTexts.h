#pragma once

#include <QMap>
#include <QString>
#include <functional>

class QWidget;

// The translatable texts of one window: the caption and hint of every descendant widget or
// action that has an objectName, and the window's own title and hint. The first time a
// window is looked at, its current texts are kept as its design (English) texts; later
// translations start from those, so switching back to English restores them exactly.
// Widgets and actions with a blank design text are left alone (labels filled by code).
class WindowTexts {
public:
    // Key -> design text for every text the window would translate ("Name.Caption",
    // "Name.Hint", "Caption" and "Hint" for the window itself).
    static QMap<QString, QString> designTexts(QWidget *window);

    // Sets every translatable text to translate(key, designText).
    using Translate = std::function<QString(const QString &key, const QString &designText)>;
    static void apply(QWidget *window, const Translate &translate);

    // Leaves the window's own title out of the translation (a title that is the same in every
    // language, such as a name with a version). Call before the window is first translated.
    static void keepTitle(QWidget *window);
};
