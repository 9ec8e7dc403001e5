/*
 * Builds the fixed-height band at the top of the main window: banners and kind buttons stacked at
 * the same places, the device frame, the command buttons and the marking by date, each at a
 * designed pixel position for a 1400-wide window. Pictures are kept in pictures_ by object name.
 * showKind raises the banner and buttons of one kind above the rest, and raiseControls brings the
 * controls back above the pictures. layoutForLanguage measures the captions again after their text
 * changes and widens places as needed. It then anchors the language selector, the contact button
 * and the backups button to the window's right edge, 5 pixels in.
 */
#include "TopBand.h"

#include "DateField.h"
#include "LangFlagsCombo.h"
#include "ProgramColours.h"
#include "ProgramFont.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int bandHeight = 273;
constexpr int designedWidth = 1400;

// The order gives the language index that showKind uses: languageParts[language] forms part of the
// banner name.
const char *const languageParts[] = {"EN", "PL", "DE", "FR", "ES", "RU"};

QLabel *pictureLabel(QWidget *parent, const QString &name, const QString &resource, const QRect &place) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setPixmap(QPixmap(resource));
    // The pixmap is stretched to the label's fixed geometry.
    label->setScaledContents(true);
    return label;
}

QLabel *textLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place, bool bold) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    if (bold)
        label->setFont(ProgramFont::bold(16));
    return label;
}

// The English tooltip also names a picture button for screen readers (WindowTexts).
QPushButton *commandButton(QWidget *parent, const QString &name, const QString &caption, const QRect &place,
                           const char *hint) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // The contact button's picture has a folder of its own: BitBtn1 is also the dialogs' OK button.
    const QString picture =
        name == "BitBtn1" ? ":/images/icons/main/BitBtn1.png" : ":/images/icons/" + name + ".png";
    const QIcon icon(picture);
    // A button with no picture file gets no icon and stays text-only.
    if (!icon.isNull())
        button->setIcon(icon);
    if (hint)
        button->setToolTip(QString::fromLatin1(hint));
    return button;
}

DateField *dateField(QWidget *parent, const QString &name, int top, const char *hint) {
    auto *field = new DateField(QDate::currentDate(), parent);
    field->setObjectName(name);
    field->setCalendarPopup(true);
    field->setGeometry(256, top, 200, 28);
    field->setToolTip(QString::fromLatin1(hint));
    return field;
}

// Measures the widest line of a text that may span several lines, in the widget's own font, so a
// caption already split by twoLines is measured by its longer half.
int textRoom(const QWidget *widget, const QString &text) {
    int widest = 0;
    for (const QString &line : text.split('\n'))
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Width a button needs for its caption and picture, drawn side by side inside its frame.
int buttonRoom(const QPushButton *button) {
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // Example: a caption 150 wide, a 16-pixel icon and a frame of 2 need 150 + 20 + 4 + 4 = 178.
    return textRoom(button, button->text()) + picture + 2 * frame + 4;
}

// The caption broken into two lines at the blank nearest its middle.
QString twoLines(const QString &text) {
    // A tie keeps the first blank found. For example, Mark results by date has 20 characters, so
    // the middle is 10; its blanks are at 4, 12 and 15, so it breaks at 12 into Mark results and
    // by date. A text with no blank is returned whole.
    const int middle = int(text.size()) / 2;
    int best = -1;
    for (int i = 0; i < int(text.size()); ++i)
        if (text.at(i) == ' ' && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    return best < 0 ? text : text.left(best) + '\n' + text.mid(best + 1);
}

} // namespace

TopBand::TopBand(LanguageEngine &language, QWidget *parent)
    : QWidget(parent) {
    setObjectName("Panel1");
    setFixedHeight(bandHeight);
    // Dark text on the light band, whatever the desktop theme.
    QPalette look = palette();
    look.setColor(QPalette::WindowText, ProgramColours::textOnLight);
    setPalette(look);

    buildPictures();
    buildDeviceFrame();
    buildCommands();
    buildDateMarking();

    // The selector starts at x 1264, which is 1400 - 5 - 131, the same place placeRightAnchored
    // gives it in a window of the designed width.
    languageCombo_ = new LangFlagsCombo(language, this);
    languageCombo_->setGeometry(1264, 1, 131, 25);
    languageCombo_->setToolTip("Language of the program");
    contact_ = commandButton(this, "BitBtn1", "Contact us", QRect(1270, 232, 125, 30),
                             "Contact details of the maker");
    // F1 opens the contact details; the contact and backups buttons use point size 11.
    contact_->setShortcut(Qt::Key_F1);
    QFont small = contact_->font();
    small.setPointSize(11);
    contact_->setFont(small);
    restorePoints_ = commandButton(this, "btnRestorePoints", "Backups", QRect(1270, 196, 125, 30), nullptr);
    restorePoints_->setFont(small);

    // setCommandsEnabled switches the buttons in commands_ and raiseControls raises them; the
    // contact button and the language selector are outside this list.
    commands_ = {connect_, imports_, report_, pdf_, chart_, exportData_, selectDate_, restorePoints_};
}

// Every banner in every language, the two buttons of each kind (the blue one of the current
// kind, the grey clickable one) and the wide pictures shown beside the banner in a wide window.
void TopBand::buildPictures() {
    // Eighteen banners, one for each kind and language and named like imgEN_C, all at the same
    // place; only the raised one is seen.
    for (const char *kind : {"C", "S", "P"})
        for (const char *language : languageParts) {
            const QString name = QString("img%1_%2").arg(language, kind);
            pictures_.insert(
                name, pictureLabel(this, name, ":/images/banners/" + name + ".jpg", QRect(0, 0, 770, 270)));
        }
    const struct {
        const char *active;
        const char *clickable;
        int top;
        const char *hint;
    } kinds[] = {{"JvBitB_C", "JvBitB_CT", 8, "Cows and horses"},
                 {"JvBitB_S", "JvBitB_ST", 95, "Sheep and goats"},
                 {"JvBitB_P", "JvBitB_PT", 184, "Pigs"}};
    for (const auto &k : kinds) {
        // The blue and the grey button of a kind share one place, and showKind decides which one
        // is on top.
        for (const char *name : {k.active, k.clickable}) {
            auto *button = new QToolButton(this);
            button->setObjectName(name);
            button->setGeometry(263, k.top, 150, 70);
            button->setIcon(QIcon(QString(":/images/kinds/%1.png").arg(name)));
            button->setIconSize(QSize(150, 70));
            button->setAutoRaise(true);
            button->setToolTip(QString::fromLatin1(k.hint));
            pictures_.insert(name, button);
        }
    }
    for (const char *name : {"ImgCC", "ImgSS", "ImgPP"}) {
        QLabel *wide =
            pictureLabel(this, name, QString(":/images/wide/%1.jpg").arg(name), QRect(1270, 0, 500, 270));
        // The wide pictures start hidden, and showWidePicture shows at most one of them.
        wide->hide();
        pictures_.insert(name, wide);
    }
}

void TopBand::buildDeviceFrame() {
    connect_ = commandButton(this, "ButtonConnect", "START", QRect(790, 12, 160, 58),
                             "Read the objects and results stored in the KX device");
    connect_->setFont(ProgramFont::bold(22));
    connect_->setShortcut(Qt::Key_F5);
    imports_ = commandButton(this, "btnImports", "Past imports", QRect(962, 24, 162, 34), nullptr);

    auto *frame = new QFrame(this);
    frame->setObjectName("Shape3");
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(784, 80, 340, 98);
    auto *label1 = textLabel(this, "Label1", "Device:", QRect(794, 88, 70, 24), true);
    deviceName_ = textLabel(this, "LabNazwa", " ", QRect(866, 88, 250, 24), false);
    auto *label3 = textLabel(this, "Label3", "SN:", QRect(794, 117, 70, 24), true);
    serialNumber_ = textLabel(this, "LabSN", " ", QRect(866, 117, 250, 24), false);
    auto *label4 = textLabel(this, "Label4", "FV:", QRect(794, 146, 70, 24), true);
    firmware_ = textLabel(this, "LabFV", " ", QRect(866, 146, 250, 24), false);
    // layoutDeviceFrame measures deviceCaptions_; deviceLabels_ collects what raiseControls lifts
    // above the pictures, and buildDateMarking adds to it.
    deviceCaptions_ = {label1, label3, label4};
    deviceLabels_ = {frame, label1, label3, label4};
}

void TopBand::buildCommands() {
    report_ = commandButton(this, "btnRaport", "Report", QRect(1134, 12, 124, 34),
                            "Show the report of the marked objects and results");
    pdf_ = commandButton(this, "btnExportPDF", "Export to PDF", QRect(1134, 50, 124, 34),
                         "Save the report of the marked objects and results as a PDF file");
    chart_ = commandButton(this, "btnChart", "Chart", QRect(1134, 88, 124, 34),
                           "Draw the marked results of the current object as a chart");
    exportData_ = commandButton(this, "btnExportXLS", "Export data", QRect(1134, 126, 124, 34),
                                "Save the data of the report as a spreadsheet or a text file");
    report_->setShortcut(QKeySequence::Print);
    exportData_->setShortcut(Qt::CTRL | Qt::Key_E);
    // layoutCommandColumn lays out commandColumn_ as one column, in this order from the top.
    commandColumn_ = {report_, pdf_, chart_, exportData_};
}

void TopBand::buildDateMarking() {
    dateGroup_ = new QGroupBox(this);
    dateGroup_->setObjectName("GroupBox1");
    dateGroup_->setGeometry(784, 186, 474, 78);
    // The button and the date fields are children of the group, so their x is inside it; the from
    // and to captions belong to the band and use band coordinates.
    selectDate_ = commandButton(dateGroup_, "btnSelectDate", "Mark results by date", QRect(10, 20, 190, 48),
                                "Mark the results measured from the first date to the second");
    from_ = textLabel(this, "Label5", "from:", QRect(994, 200, 44, 22), false);
    to_ = textLabel(this, "Label6", "to:", QRect(994, 232, 44, 22), false);
    dateFrom_ = dateField(dateGroup_, "dtpDataOd", 12, "First day");
    dateTo_ = dateField(dateGroup_, "dtpDataDo", 44, "Last day");
    deviceLabels_ << from_ << to_ << deviceName_ << serialNumber_ << firmware_;
}

void TopBand::paintEvent(QPaintEvent *) {
    // White with a vertical gradient from light blue at the top.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, ProgramColours::bandTop);
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
}

QToolButton *TopBand::kindButton(int kind) const {
    // Returns the grey clickable button: 5 gives cows and horses, 6 sheep and goats, and any other
    // value pigs.
    const char *name = kind == 5 ? "JvBitB_CT" : kind == 6 ? "JvBitB_ST" : "JvBitB_PT";
    return static_cast<QToolButton *>(pictures_.value(name));
}

void TopBand::setCommandsEnabled(bool enabled) {
    for (QWidget *w : commands_)
        w->setEnabled(enabled);
    // The blue button of the current kind does nothing when clicked and stays enabled, so its
    // colour shows even while the commands are not available.
    for (int kind : {5, 6, 7})
        kindButton(kind)->setEnabled(enabled);
}

void TopBand::showKind(int kind, int language) {
    // Kinds other than 5, 6 and 7 leave the band unchanged.
    static const QHash<int, QString> letters = {{5, "C"}, {6, "S"}, {7, "P"}};
    const auto letter = letters.constFind(kind);
    if (letter == letters.constEnd())
        return;
    if (QWidget *banner = pictures_.value(QString("img%1_%2").arg(languageParts[language], *letter)))
        banner->raise();
    // These are raised last, so they sit above the banners: the active button of the shown kind,
    // the grey buttons of the other two kinds and the wide picture of the shown kind.
    const QStringList front = kind == 5   ? QStringList{"JvBitB_C", "JvBitB_ST", "JvBitB_PT", "ImgCC"}
                              : kind == 6 ? QStringList{"JvBitB_CT", "JvBitB_S", "JvBitB_PT", "ImgSS"}
                                          : QStringList{"JvBitB_CT", "JvBitB_ST", "JvBitB_P", "ImgPP"};
    for (const QString &name : front)
        pictures_.value(name)->raise();
}

void TopBand::showWidePicture(bool wide, int kind) {
    const std::pair<const char *, int> pictures[] = {{"ImgCC", 5}, {"ImgSS", 6}, {"ImgPP", 7}};
    // A picture is shown only when the window is wide and the picture belongs to the current kind;
    // otherwise all three are hidden.
    for (const auto &[name, pictureKind] : pictures)
        pictures_.value(name)->setVisible(wide && kind == pictureKind);
}

void TopBand::raiseControls() {
    for (QWidget *command : commands_)
        command->raise();
    languageCombo_->raise();
    contact_->raise();
    for (QWidget *w : deviceLabels_)
        w->raise();
}

// The designed places where the captions fit (English), wider places where they need more room.
// The command column then moves below the language selector, and the marking by date takes two
// lines for its caption when one does not fit.
void TopBand::layoutForLanguage(int windowWidth) {
    // Each step measures captions in the current font. The marking by date is laid out for the
    // designed width, and only the right-anchored widgets follow the real window width.
    layoutDeviceFrame();
    layoutCommandColumn();
    layoutDateMarking(designedWidth);
    languageCombo_->resize(std::max(131, languageCombo_->sizeHint().width()), 25);
    placeRightAnchored(windowWidth);
}

// The device captions and their values inside the frame (784..1124).
void TopBand::layoutDeviceFrame() {
    // Captions take the width of the widest of the three plus 2, at least 70, and the values fill
    // the rest up to x 1116: with 70, values start at 866 and are 250 wide.
    int captionWidth = 70;
    for (QLabel *caption : deviceCaptions_)
        captionWidth = std::max(captionWidth, textRoom(caption, caption->text()) + 2);
    QLabel *const values[] = {deviceName_, serialNumber_, firmware_};
    for (int i = 0; i < 3; ++i) {
        QLabel *caption = deviceCaptions_[i];
        caption->setGeometry(794, caption->y(), captionWidth, 24);
        QLabel *value = values[i];
        value->setGeometry(794 + captionWidth + 2, value->y(), 1116 - (794 + captionWidth + 2), 24);
    }
}

// The command column, under the language selector when it is wider than designed.
void TopBand::layoutCommandColumn() {
    int commandWidth = 124;
    for (QPushButton *command : commandColumn_)
        commandWidth = std::max(commandWidth, buttonRoom(command));
    // A wider column would reach under the language selector, so it starts at y 30 instead of 12;
    // four rows 38 pixels apart then end at y 178.
    const int top = commandWidth > 124 ? 30 : 12;
    for (int i = 0; i < int(commandColumn_.size()); ++i)
        commandColumn_[i]->setGeometry(1134, top + 38 * i, commandWidth, 34);
}

// "Contact us" at the right edge, and the marking by date to the left of it: its button, the
// captions "from:" and "to:" and the two date fields inside the group (from 784).
void TopBand::layoutDateMarking(int bandWidth) {
    // Contact and Backups share one width: the largest of 125, the width the contact caption
    // needs, and the width the backups caption needs plus 16.
    contact_->resize(std::max({125, buttonRoom(contact_), buttonRoom(restorePoints_) + 16}), 30);
    restorePoints_->resize(contact_->width(), 30);
    // The room for the group lies between x 784 and the contact column: with the contact button at
    // 125, it is 1400 - 5 - 125 - 6 - 784 = 480.
    const int groupRoom = bandWidth - 5 - contact_->width() - 6 - 784;
    const int captions = std::max({44, textRoom(from_, from_->text()) + 2, textRoom(to_, to_->text()) + 2});
    constexpr int dateWidth = 150;
    const int roomForButton = groupRoom - (10 + 10 + captions + 2 + dateWidth + 18);
    // A caption split on an earlier call is joined again, so the choice between one and two lines
    // is made afresh each time.
    const QString caption = selectDate_->text().replace('\n', ' ');
    selectDate_->setText(caption);
    // The caption takes two lines only when its one-line width is larger than both 190 and the
    // room left after the captions and date fields.
    if (buttonRoom(selectDate_) > std::max(190, roomForButton))
        selectDate_->setText(twoLines(caption));
    // Example with 480 of room and captions 44 wide: roomForButton is 246. A button that needs 200
    // is 200 wide, so the captions sit at 220, the fields at 266 with a width of 196, and the
    // group is 480 wide. A 190 button gives the designed 994, 256, 200 and 474.
    const int buttonWidth = std::max(190, std::min(roomForButton, buttonRoom(selectDate_)));
    selectDate_->setGeometry(10, 20, buttonWidth, 48);
    const int captionLeft = 10 + buttonWidth + 10;
    from_->setGeometry(784 + captionLeft, 200, captions, 22);
    to_->setGeometry(784 + captionLeft, 232, captions, 22);
    const int fieldLeft = captionLeft + captions + 2;
    // The date fields stay between 150 and 200 wide, whatever room is left.
    const int fieldWidth = std::clamp(groupRoom - 18 - fieldLeft, dateWidth, 200);
    dateFrom_->setGeometry(fieldLeft, 12, fieldWidth, 28);
    dateTo_->setGeometry(fieldLeft, 44, fieldWidth, 28);
    dateGroup_->setGeometry(784, 186, fieldLeft + fieldWidth + 18, 78);
}

void TopBand::placeRightAnchored(int windowWidth) {
    // Right edges sit 5 pixels in from the window's edge; contact and backups keep their vertical
    // places.
    languageCombo_->move(windowWidth - 5 - languageCombo_->width(), 1);
    contact_->move(windowWidth - 5 - contact_->width(), contact_->y());
    restorePoints_->move(windowWidth - 5 - restorePoints_->width(), restorePoints_->y());
}
