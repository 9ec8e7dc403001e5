#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

const char *const designCaptionProperty = "kxDesignCaption";
const char *const designHintProperty = "kxDesignHint";
const char *const designAccessibleNameProperty = "kxDesignAccessibleName";

// A text slot of one object: how to read it and how to write it.
struct Slot {
    std::function<QString()> get;
    std::function<void(const QString &)> set;
};

// A window inside this window (a dialog parented to it) translates itself; popup menus
// are windows too but belong to the window that owns them.
bool isForeignWindow(QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow() && !qobject_cast<QMenu *>(widget);
}

bool belongsTo(QObject *object, QWidget *window) {
    if (isForeignWindow(object))
        return false;
    for (QObject *p = object->parent(); p; p = p->parent()) {
        if (p == window)
            return true;
        if (isForeignWindow(p))
            return false;
    }
    return false;
}

QString withoutMnemonics(QString text) {
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text.trimmed();
}

std::optional<Slot> captionSlot(QObject *object) {
    if (auto *action = qobject_cast<QAction *>(object))
        return Slot{[action] { return action->text(); }, [action](const QString &t) { action->setText(t); }};
    if (auto *menu = qobject_cast<QMenu *>(object))
        return Slot{[menu] { return menu->title(); }, [menu](const QString &t) { menu->setTitle(t); }};
    if (auto *toolButton = qobject_cast<QToolButton *>(object); toolButton && toolButton->defaultAction())
        return std::nullopt; // its text follows its action
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return Slot{[button] { return button->text(); },
                    [button](const QString &t) {
                        // Qt puts the new caption's mnemonic in place of the button's shortcut;
                        // a shortcut of its own (F1, Ctrl+P) stays through every change of language.
                        const QKeySequence keys = button->shortcut();
                        const bool ownKeys = keys != QKeySequence::mnemonic(button->text());
                        button->setText(t);
                        if (ownKeys && QKeySequence::mnemonic(t).isEmpty())
                            button->setShortcut(keys);
                    }};
    if (auto *label = qobject_cast<QLabel *>(object))
        return Slot{[label] { return label->text(); }, [label](const QString &t) { label->setText(t); }};
    if (auto *group = qobject_cast<QGroupBox *>(object))
        return Slot{[group] { return group->title(); }, [group](const QString &t) { group->setTitle(t); }};
    return std::nullopt;
}

// A control that shows no words of its own (a picture or symbol button, the flag selector, a date
// field) is named for
// screen readers by its hint, unless it has an accessible name of its own.
bool namedByHint(QWidget *widget) {
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = button->text();
        return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    }
    return qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget);
}

std::optional<Slot> accessibleNameSlot(QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return std::nullopt;
    return Slot{[widget] { return widget->accessibleName(); },
                [widget](const QString &t) { widget->setAccessibleName(t); }};
}

std::optional<Slot> hintSlot(QObject *object) {
    if (auto *action = qobject_cast<QAction *>(object)) {
        // An action without a hint of its own reports its text as tooltip; that is no hint.
        return Slot{[action] {
                        const QString tip = action->toolTip();
                        return tip == withoutMnemonics(action->text()) ? QString() : tip;
                    },
                    [action](const QString &t) { action->setToolTip(t); }};
    }
    if (auto *toolButton = qobject_cast<QToolButton *>(object); toolButton && toolButton->defaultAction())
        return std::nullopt;
    if (auto *widget = qobject_cast<QWidget *>(object))
        return Slot{[widget] { return widget->toolTip(); },
                    [widget](const QString &t) {
                        widget->setToolTip(t);
                        if (namedByHint(widget) &&
                            widget->property(designAccessibleNameProperty).toString().isEmpty())
                            widget->setAccessibleName(t);
                    }};
    return std::nullopt;
}

QString designText(QObject *object, const char *property, const Slot &slot) {
    const QVariant kept = object->property(property);
    if (kept.isValid())
        return kept.toString();
    QString text = slot.get();
    if (text.trimmed().isEmpty())
        text.clear();
    object->setProperty(property, text);
    return text;
}

// Calls visit(key, designText, slot) for every translatable text of the window.
template <typename Visit> void forEachText(QWidget *window, Visit visit) {
    const auto visitObject = [&visit](QObject *object, const QString &prefix) {
        if (const auto caption = captionSlot(object)) {
            const QString design = designText(object, designCaptionProperty, *caption);
            if (!design.isEmpty())
                visit(prefix + QStringLiteral("Caption"), design, *caption);
        }
        if (const auto name = accessibleNameSlot(object)) {
            const QString design = designText(object, designAccessibleNameProperty, *name);
            if (!design.isEmpty())
                visit(prefix + QStringLiteral("AccessibleName"), design, *name);
        }
        if (const auto hint = hintSlot(object)) {
            const QString design = designText(object, designHintProperty, *hint);
            if (!design.isEmpty())
                visit(prefix + QStringLiteral("Hint"), design, *hint);
        }
    };

    const Slot title{[window] { return window->windowTitle(); },
                     [window](const QString &t) { window->setWindowTitle(t); }};
    const QString designTitle = designText(window, designCaptionProperty, title);
    if (!designTitle.isEmpty())
        visit(QStringLiteral("Caption"), designTitle, title);
    if (const auto hint = hintSlot(window)) {
        const QString design = designText(window, designHintProperty, *hint);
        if (!design.isEmpty())
            visit(QStringLiteral("Hint"), design, *hint);
    }

    QList<QObject *> objects;
    for (QWidget *w : window->findChildren<QWidget *>())
        objects.append(w);
    for (QAction *a : window->findChildren<QAction *>())
        objects.append(a);
    for (QObject *object : objects) {
        // Names starting with "qt_" are Qt's own parts of composite widgets.
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !belongsTo(object, window))
            continue;
        visitObject(object, name + QLatin1Char('.'));
    }
}

} // namespace

QMap<QString, QString> WindowTexts::designTexts(QWidget *window) {
    QMap<QString, QString> texts;
    forEachText(window, [&texts](const QString &key, const QString &design, const Slot &) {
        texts.insert(key, design);
    });
    return texts;
}

void WindowTexts::apply(QWidget *window, const Translate &translate) {
    forEachText(window, [&translate](const QString &key, const QString &design, const Slot &slot) {
        // Set even when unchanged: a hint also names a picture button for screen readers.
        slot.set(translate(key, design));
    });
}

void WindowTexts::keepTitle(QWidget *window) {
    // A blank design text marks a text as not translated.
    window->setProperty(designCaptionProperty, QString());
}
