/*
 * Walks every visible widget of one window and measures, with that widget's own font and style
 * metrics, whether its text fits the room the widget gives it, adding one readable line per
 * problem. cutTexts sends each widget to at most one size check, chosen by the first class it
 * matches in a fixed order. checkPlace then tests text-showing widgets and combo boxes for
 * reaching outside their parent or lying under an opaque later sibling. The checks share nothing
 * but the problems list they append to.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace {

// Measures text as drawn, without mnemonic markers. "&&" is held as \x01 while the single
// ampersands are removed, then restored, so "Save && &Close" becomes "Save & Close".
QString plain(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// Most problems read "objectName (ClassName): "text" needs N, has M", and callers append "
// (height)" or a title number.
QString describe(const QWidget *widget, const QString &text, int needs, int has) {
    return QStringLiteral("%1 (%2): \"%3\" needs %4, has %5")
        .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()), text)
        .arg(needs)
        .arg(has);
}

// A multi-line text needs only as much width as its widest line. An empty text gives 0.
int widestLine(const QFontMetrics &fm, const QString &text) {
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Skips empty labels, picture labels and rich text, since the font metrics of raw markup say
// nothing of the width actually drawn.
void checkLabel(const QLabel *label, QStringList &problems) {
    const QString text = label->text();
    if (text.trimmed().isEmpty() || !label->pixmap().isNull() || Qt::mightBeRichText(text))
        return;
    const QFontMetrics fm(label->font());
    // The room is the contents rectangle shrunk by the margin on every side, so a margin of 2 in a
    // contents rect 100 wide leaves 96.
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // A wrapping label can break only between words, so each word alone must fit the width. The
    // height the label asks for at its current width must also fit its actual height.
    if (label->wordWrap()) {
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (fm.horizontalAdvance(word) > room.width())
                problems << describe(label, word, fm.horizontalAdvance(word), room.width());
        const int needs = label->heightForWidth(label->width());
        if (needs > label->height())
            problems << describe(label, text, needs, label->height()) + " (height)";
        return;
    }
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int width = widestLine(fm, text);
    if (width > room.width())
        problems << describe(label, text, width, room.width());
    // The first line takes the font height and each further line the line spacing. With a height
    // of 14 and a spacing of 17, three lines need 17*2+14 = 48 pixels.
    const int height = fm.lineSpacing() * (lines - 1) + fm.height();
    if (height > room.height())
        problems << describe(label, text, height, room.height()) + " (height)";
}

void checkButton(const QAbstractButton *button, QStringList &problems) {
    const QString text = plain(button->text());
    if (text.trimmed().isEmpty())
        return;
    // Icon-only tool buttons draw no text, so their text has nothing to fit.
    if (auto *tool = qobject_cast<const QToolButton *>(button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    const QFontMetrics fm(button->font());
    // The style draws the icon and the text side by side, 4 pixels apart, inside the frame.
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // Example: text 60 wide, a 16-pixel icon and a frame of 2 need 60 + 20 + 4 = 84 pixels.
    const int needsWidth = widestLine(fm, text) + iconWidth + 2 * frame;
    if (needsWidth > button->width())
        problems << describe(button, text, needsWidth, button->width());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int iconHeight = button->icon().isNull() ? 0 : button->iconSize().height();
    // The icon and the text lie side by side, so the taller of the two counts, plus the frame at
    // top and bottom.
    const int needsHeight = std::max(iconHeight, fm.lineSpacing() * (lines - 1) + fm.height()) + 2 * frame;
    if (needsHeight > button->height())
        problems << describe(button, text, needsHeight, button->height()) + " (height)";
}

void checkGroup(const QGroupBox *group, QStringList &problems) {
    const QString text = plain(group->title());
    if (text.isEmpty())
        return;
    // Only the title's width is checked, as its advance plus a fixed 16 pixels.
    const int needs = QFontMetrics(group->font()).horizontalAdvance(text) + 16;
    if (needs > group->width())
        problems << describe(group, text, needs, group->width());
}

// Each visible column title must fit its section with the header margin on both sides. The sort
// column also needs room for the sort mark plus one more margin.
void checkTitles(const QTableView *view, QStringList &problems) {
    const QHeaderView *header = view->horizontalHeader();
    // Without a model there are no titles, and a hidden header shows none.
    if (!view->model() || header->isHidden())
        return;
    const QFontMetrics fm(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = view->model()->headerData(section, Qt::Horizontal).toString();
        const bool ordered = header->isSortIndicatorShown() && header->sortIndicatorSection() == section;
        // Example: a title 50 wide, a margin of 4 and a mark of 12 need 58 pixels, or 74 when
        // sorted on.
        const int needs = fm.horizontalAdvance(text) + 2 * margin + (ordered ? arrow : 0);
        if (needs > header->sectionSize(section))
            problems << describe(view, text, needs, header->sectionSize(section)) +
                            QStringLiteral(" (title %1)").arg(section);
    }
}

void checkToolBar(const QToolBar *bar, QStringList &problems) {
    // A tool bar too narrow for its commands hides them behind its extension button.
    const auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    // The bar's own size hint width is reported as what it needs.
    if (extension && extension->isVisible())
        problems << describe(bar, QStringLiteral("(commands hidden)"), bar->sizeHint().width(), bar->width());
}

void checkCombo(const QComboBox *combo, QStringList &problems) {
    const QFontMetrics fm(combo->font());
    // Every entry is measured, not only the current one, because any entry may be shown once
    // picked. The style turns text plus icon into the full box width.
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int iconWidth = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QSize contents(fm.horizontalAdvance(text) + iconWidth, fm.height());
        const int needs =
            combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width();
        if (needs > combo->width())
            problems << describe(combo, text, needs, combo->width());
    }
}

void checkSpinBox(const QAbstractSpinBox *box, QStringList &problems) {
    const QString text = box->text();
    // The size hint is taken as the need of the current text. An empty text is never reported.
    const int needs = box->sizeHint().width();
    if (!text.isEmpty() && needs > box->width())
        problems << describe(box, text, needs, box->width());
}

// Widgets that hide what lies under them where they overlap it.
bool opaque(const QWidget *widget) {
    // A label hides what lies beneath it only when it shows a picture. Buttons, combo boxes, spin
    // boxes and line edits always count as opaque here.
    if (widget->autoFillBackground())
        return true;
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return !label->pixmap().isNull();
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QLineEdit *>(widget);
}

bool showsText(const QWidget *widget) {
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().trimmed().isEmpty() && label->pixmap().isNull();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return !button->text().trimmed().isEmpty();
    // Combo boxes and spin boxes count whatever their text, because they always draw a value
    // field.
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

// A text widget must lie within its parent and under no opaque sibling stacked above it.
void checkPlace(const QWidget *widget, QStringList &problems) {
    const QWidget *parent = widget->parentWidget();
    // Top-level windows and widgets without a parent have no parent area to lie within.
    if (!parent || widget->isWindow())
        return;
    const QRect place = widget->geometry();
    // Children of tool bars, and widgets whose parent sits in a scroll area, may lawfully extend
    // past their parent's rectangle, so they are not held to it.
    if (!parent->rect().contains(place) && !qobject_cast<const QToolBar *>(parent) &&
        !qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
        problems << QStringLiteral("%1: reaches outside %2 (%3,%4 %5x%6 in %7x%8)")
                        .arg(widget->objectName(), parent->objectName())
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height())
                        .arg(parent->width())
                        .arg(parent->height());
    const QObjectList siblings = parent->children();
    // Qt stacks siblings in child-list order, later ones above. Only siblings after this widget
    // can therefore cover it.
    for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(widget)) + 1; i < siblings.size(); ++i) {
        auto *above = qobject_cast<QWidget *>(siblings.at(i));
        if (above && !above->isWindow() && above->isVisible() && opaque(above) &&
            above->geometry().intersects(place))
            problems << QStringLiteral("%1: covered by %2").arg(widget->objectName(), above->objectName());
    }
}

} // namespace

namespace TextFit {

QStringList cutTexts(QWidget *window) {
    QStringList problems;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // The window itself is checked too, and first.
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Hidden widgets show nothing. Qt's internal children, whose names start with qt_, are
        // left out.
        if (!widget->isVisible() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Widgets of another top-level window, such as a child dialog, are left for that window's
        // own check.
        if (widget != window && widget->window() != window)
            continue;
        // The order of the class tests decides which single size check a widget gets.
        if (auto *label = qobject_cast<QLabel *>(widget))
            checkLabel(label, problems);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            checkButton(button, problems);
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            checkGroup(group, problems);
        else if (auto *view = qobject_cast<QTableView *>(widget))
            checkTitles(view, problems);
        else if (auto *bar = qobject_cast<QToolBar *>(widget))
            checkToolBar(bar, problems);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            checkCombo(combo, problems);
        else if (auto *box = qobject_cast<QAbstractSpinBox *>(widget))
            checkSpinBox(box, problems);
        // Placement is checked apart from size, whichever size check ran.
        if (showsText(widget) || qobject_cast<QComboBox *>(widget))
            checkPlace(widget, problems);
    }
    return problems;
}

} // namespace TextFit
