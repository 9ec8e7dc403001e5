/*
 * Builds a fixed-size, frameless, modal dialog of absolutely placed labels and pictures with one
 * OK button. On each showing it picks the logo and the domestic or international texts from the
 * language index the caller supplies. Clicks on chosen labels go through this dialog's event
 * filter to member handlers stored per label. Each handler passes an address to the URL opener,
 * which defaults to the desktop's open call. All geometry is given in client coordinates and
 * shifted by the border width, which leaves room for the painted frame.
 */
#include "ContactDialog.h"

#include "FramedLook.h"

#include "MakerContact.h"
#include "ProgramFont.h"

#include <QDesktopServices>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

const QColor background(0xE1, 0xF1, 0xFB);
const QColor frame(0x80, 0x40, 0x40);
const QColor linkColour(0x0B, 0x4F, 0x8A);
// Width of the band round the client area: it becomes the contents margins and is added twice to
// each dimension of the fixed size.
constexpr int border = 3;

void openWithDesktop(const QUrl &url) {
    QDesktopServices::openUrl(url);
}

} // namespace

ContactDialog::ContactDialog(LanguageIndexSource languageIndex, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , languageIndex_(std::move(languageIndex))
    , opener_(openWithDesktop) {
    setObjectName(QStringLiteral("FormKontakt"));
    // A client area of 347 by 362 plus 3 pixels on each side gives a window of 353 by 368.
    setFixedSize(347 + 2 * border, 362 + 2 * border);
    setModal(true);
    setContentsMargins(border, border, border, border);

    FramedLook::setLightBackground(*this, background);

    // Child labels inherit this bold font, since none sets its own.
    setFont(ProgramFont::bold(16));

    // The logos lie on top of each other; each is opaque so only the front one is seen.
    const QRect logo(66, 14, 220, 56);
    // Labels created later stack above earlier ones, so imgRU is on top until FormShow raises the
    // chosen logo.
    imgEN = picture(QStringLiteral("imgEN"), logo);
    imgPL = picture(QStringLiteral("imgPL"), logo);
    imgDE = picture(QStringLiteral("imgDE"), logo);
    imgFR = picture(QStringLiteral("imgFR"), logo);
    imgES = picture(QStringLiteral("imgES"), logo);
    imgRU = picture(QStringLiteral("imgRU"), logo);
    for (QLabel *l : {imgEN, imgPL, imgDE, imgFR, imgES, imgRU})
        l->setAutoFillBackground(true);

    const QRect address(11, 78, 331, 64);
    // Each domestic and international pair shares one rectangle; FormShow makes exactly one label
    // of each pair visible.
    LabelPL = text(QStringLiteral("LabelPL"), MakerContact::addressDomestic, address, Qt::AlignCenter);
    LabelINT = text(QStringLiteral("LabelINT"), MakerContact::addressInternational, address, Qt::AlignCenter);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    Image7 = picture(QStringLiteral("Image7"), QRect(36, 152, 28, 28));
    LabelPLtel =
        text(QStringLiteral("LabelPLtel"), MakerContact::telephoneDomestic, QRect(74, 152, 260, 28), left);
    LabelINTtel = text(QStringLiteral("LabelINTtel"), MakerContact::telephoneInternational,
                       QRect(74, 152, 260, 28), left);

    Image3 = picture(QStringLiteral("Image3"), QRect(36, 188, 28, 28));
    Label3pl = text(QStringLiteral("Label3pl"), MakerContact::domainPolish, QRect(74, 188, 260, 28), left);
    Label3int =
        text(QStringLiteral("Label3int"), MakerContact::domainInternational, QRect(74, 188, 260, 28), left);

    Image6 = picture(QStringLiteral("Image6"), QRect(36, 224, 28, 28));
    Label4 = text(QStringLiteral("Label4"), MakerContact::email, QRect(74, 224, 260, 28), left);

    Image4 = picture(QStringLiteral("Image4"), QRect(66, 266, 40, 40));
    Image5 = picture(QStringLiteral("Image5"), QRect(126, 266, 40, 40));
    Image8 = picture(QStringLiteral("Image8"), QRect(186, 266, 40, 40));
    Image1 = picture(QStringLiteral("Image1"), QRect(246, 266, 40, 40));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(126, 320, 100, 36);
    BitBtn1->setDefault(true);
    // Accept closes the dialog with a positive result; because the button is the default, Enter
    // triggers it too.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // Only the two domain labels and the e-mail label take the link colour.
    for (QLabel *link : {Label3pl, Label3int, Label4}) {
        QPalette linkPalette = link->palette();
        linkPalette.setColor(QPalette::WindowText, linkColour);
        link->setPalette(linkPalette);
    }
    // The web-site picture and both domain labels share one handler. It looks up the site for the
    // current language when clicked and does not use the label's text.
    makeClickable(Image3, &ContactDialog::Label3intClick);
    makeClickable(Label3pl, &ContactDialog::Label3intClick);
    makeClickable(Label3int, &ContactDialog::Label3intClick);
    makeClickable(Image6, &ContactDialog::Label4Click);
    makeClickable(Label4, &ContactDialog::Label4Click);
    makeClickable(Image4, &ContactDialog::Image4Click);
    makeClickable(Image5, &ContactDialog::Image5Click);
    makeClickable(Image8, &ContactDialog::Image8Click);
    makeClickable(Image1, &ContactDialog::Image1Click);
}

void ContactDialog::setUrlOpener(UrlOpener opener) {
    opener_ = std::move(opener);
}

void ContactDialog::FormShow() {
    QLabel *const logos[] = {imgEN, imgPL, imgDE, imgFR, imgES, imgRU};
    const int language = languageIndex_();
    // An index outside 0 to 5 falls back to the first logo: index 3 raises imgFR, while 7 or -1
    // raises imgEN.
    logos[language >= 0 && language <= 5 ? language : 0]->raise();

    // The index is read again here; only 1 selects the domestic address, telephone and domain, and
    // any other value, out of range included, selects the international ones.
    const bool polish = languageIndex_() == 1;
    LabelPL->setVisible(polish);
    LabelPLtel->setVisible(polish);
    Label3pl->setVisible(polish);
    LabelINT->setVisible(!polish);
    LabelINTtel->setVisible(!polish);
    Label3int->setVisible(!polish);
}

void ContactDialog::Label3intClick() {
    open(MakerContact::webSite(languageIndex_()));
}

void ContactDialog::Label4Click() {
    open(MakerContact::mailLink());
}

void ContactDialog::Image4Click() {
    open(MakerContact::socialChat);
}

void ContactDialog::Image5Click() {
    open(MakerContact::socialPhotos);
}

void ContactDialog::Image8Click() {
    open(MakerContact::socialVideos);
}

void ContactDialog::Image1Click() {
    open(MakerContact::socialProfessionals);
}

// A click counts only on a left-button release inside the watched label, so pressing and then
// dragging off the label does nothing. A handled release is consumed and never reaches the label;
// all other events and objects go to the base filter.
bool ContactDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto handler = clickHandlers_.constFind(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        if (handler != clickHandlers_.constEnd() && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            (this->*(*handler))();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ContactDialog::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(frame, 2));
    // The 2-pixel pen is centred on its path, so shrinking the contents rectangle by one pixel
    // keeps both pixels inside the area within the margins.
    painter.drawRect(contentsRect().adjusted(1, 1, -1, -1));
}

void ContactDialog::showEvent(QShowEvent *event) {
    // FormShow runs before the base show, so the right logo and texts are in place for the first
    // paint.
    FormShow();
    if (QWidget *owner = parentWidget()) {
        // Centres the dialog on the owner's top-level window, frame included; without a parent,
        // the window system's placement stands.
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

// Loads the resource picture named after the label and scales it into the rectangle, keeping its
// aspect ratio; a missing resource leaves the label empty.
QLabel *ContactDialog::picture(const QString &name, const QRect &geometry) {
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(geometry.translated(border, border));
    label->setAlignment(Qt::AlignCenter);
    const QPixmap image(QStringLiteral(":/images/contact/%1.png").arg(name));
    if (!image.isNull())
        label->setPixmap(image.scaled(geometry.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

QLabel *ContactDialog::text(const QString &name, const QString &caption, const QRect &geometry,
                            Qt::Alignment alignment) {
    auto *label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(geometry.translated(border, border));
    label->setAlignment(alignment);
    // Plain text keeps the captions from ever being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The hash is keyed by label, so registering a label again replaces its handler; the filter on the
// label sends the label's events to this dialog's eventFilter.
void ContactDialog::makeClickable(QLabel *item, void (ContactDialog::*handler)()) {
    item->setCursor(Qt::PointingHandCursor);
    item->installEventFilter(this);
    clickHandlers_.insert(item, handler);
}

void ContactDialog::open(const QString &address) {
    // The address becomes a URL without any check; the opener alone decides what happens with it.
    opener_(QUrl(address));
}
