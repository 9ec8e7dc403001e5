/*
 * Builds a modal dialog with an outcome headline and six caption-and-value rows, and fills the
 * values from an ImportSummary in setSummary. The rows come from one table, which keeps each
 * caption's text and object name together with the member pointer that receives its value label.
 * setSummary relies on the constructor having set all six value labels. Texts that depend on the
 * language come from ImportSummaryTexts.
 */
#include "TImportSummaryForm.h"

#include "ImportSummaryTexts.h"
#include "ProgramFont.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Captions take x 20 to 350 and values 356 to 740, which leaves 20 pixels at the right of the
// 760-wide dialog.
constexpr int captionLeft = 20;
constexpr int captionWidth = 330;
constexpr int valueLeft = 356;
constexpr int valueWidth = 384;
constexpr int rowHeight = 34;

} // namespace

TImportSummaryForm::TImportSummaryForm(LanguageEngine &language, QWidget *parent)
    : FramedDialog(QSize(760, 340), parent)
    , language_(language) {
    setObjectName(QStringLiteral("ImportSummaryForm"));
    setModal(true);

    LabOutcome = new QLabel(this);
    LabOutcome->setObjectName(QStringLiteral("LabOutcome"));
    LabOutcome->setGeometry(captionLeft, 14, 720, 30);
    LabOutcome->setFont(ProgramFont::bold(20));

    // Each row gives the caption's object name, its English text, the member that receives the
    // value label and that label's object name.
    const struct {
        const char *caption;
        const char *english;
        QLabel **value;
        const char *valueName;
    } rows[] = {
        {"LabDevice", "Device:", &LabDeviceValue, "LabDeviceValue"},
        {"LabObjects", "Animals read:", &LabObjectsValue, "LabObjectsValue"},
        {"LabResults", "Results read:", &LabResultsValue, "LabResultsValue"},
        {"LabSkipped", "Records skipped as impossible:", &LabSkippedValue, "LabSkippedValue"},
        {"LabEmpty", "Animals without results:", &LabEmptyValue, "LabEmptyValue"},
        {"LabDuration", "Duration:", &LabDurationValue, "LabDurationValue"},
    };
    // Six rows of 34 pixels starting at y 56 end at 260, above the OK button at 282.
    int top = 56;
    for (const auto &row : rows) {
        auto *caption = new QLabel(QString::fromLatin1(row.english), this);
        caption->setObjectName(QString::fromLatin1(row.caption));
        caption->setGeometry(captionLeft, top, captionWidth, rowHeight);
        auto *value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(row.valueName));
        value->setGeometry(valueLeft, top, valueWidth, rowHeight);
        // Values can be selected with the mouse so that a number can be copied; captions cannot.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        *row.value = value;
        top += rowHeight;
    }

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(300, 282, 160, 40);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TImportSummaryForm::setSummary(const ImportSummary &summary) {
    LabOutcome->setText(ImportSummaryTexts::outcome(summary.outcome, language_));
    LabDeviceValue->setText(ImportSummaryTexts::device(summary, language_));
    LabObjectsValue->setText(ImportSummaryTexts::objects(summary, language_));
    LabResultsValue->setText(ImportSummaryTexts::results(summary, language_));
    // The skipped and empty counts are plain numbers, not translated text.
    LabSkippedValue->setText(QString::number(summary.skippedImpossible));
    LabEmptyValue->setText(QString::number(summary.emptyReplies));
    LabDurationValue->setText(ImportSummaryTexts::duration(summary.durationMs, language_));
}

void TImportSummaryForm::showEvent(QShowEvent *event) {
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
