#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class LangFlagsCombo;
class LanguageEngine;
class DateField;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

// The band across the top of the main window: the banner of the current kind and language, the
// kind buttons, START, the device labels, the report and export commands, the marking by date,
// the language selector and the contact and backup buttons. It builds and places its controls;
// the window connects them.
class TopBand : public QWidget {
    Q_OBJECT

public:
    TopBand(LanguageEngine &language, QWidget *parent);

    QPushButton *connectButton() const { return connect_; }
    QPushButton *importsButton() const { return imports_; }
    QPushButton *reportButton() const { return report_; }
    QPushButton *pdfButton() const { return pdf_; }
    QPushButton *chartButton() const { return chart_; }
    QPushButton *exportDataButton() const { return exportData_; }
    QPushButton *selectDateButton() const { return selectDate_; }
    QPushButton *contactButton() const { return contact_; }
    QPushButton *restorePointsButton() const { return restorePoints_; }
    // The clickable (grey) button of a kind: 5, 6 or 7.
    QToolButton *kindButton(int kind) const;
    QLabel *deviceName() const { return deviceName_; }
    QLabel *serialNumber() const { return serialNumber_; }
    QLabel *firmware() const { return firmware_; }
    DateField *dateFrom() const { return dateFrom_; }
    DateField *dateTo() const { return dateTo_; }
    LangFlagsCombo *languageCombo() const { return languageCombo_; }

    // The commands that need the open database.
    void setCommandsEnabled(bool enabled);
    // The banner and the kind buttons of the kind in front (kinds other than 5, 6 and 7 change
    // nothing), at the language's position in the selector.
    void showKind(int kind, int language);
    // The wide picture of the kind beside the banner, shown only in a wide window.
    void showWidePicture(bool wide, int kind);
    // The controls over the pictures, which reach under them in a wide window.
    void raiseControls();
    // Lays out the band's texts for the current language.
    void layoutForLanguage(int windowWidth);
    // The controls kept at the right edge of a window this wide.
    void placeRightAnchored(int windowWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildPictures();
    void buildDeviceFrame();
    void buildCommands();
    void buildDateMarking();
    void layoutDeviceFrame();
    void layoutCommandColumn();
    void layoutDateMarking(int windowWidth);

    QHash<QString, QWidget *> pictures_; // banners, kind buttons and wide pictures by name
    QList<QWidget *> deviceLabels_; // Shape3, Label1, Label3, Label4, Label5, Label6, LabNazwa, LabSN, LabFV
    QList<QWidget *> commands_;
    QList<QPushButton *> commandColumn_; // report, PDF, chart, data export
    QList<QLabel *> deviceCaptions_;     // Label1, Label3, Label4
    QPushButton *connect_ = nullptr;
    QPushButton *imports_ = nullptr;
    QPushButton *report_ = nullptr;
    QPushButton *pdf_ = nullptr;
    QPushButton *chart_ = nullptr;
    QPushButton *exportData_ = nullptr;
    QPushButton *selectDate_ = nullptr;
    QPushButton *contact_ = nullptr;
    QPushButton *restorePoints_ = nullptr;
    QLabel *deviceName_ = nullptr;
    QLabel *serialNumber_ = nullptr;
    QLabel *firmware_ = nullptr;
    QLabel *from_ = nullptr;
    QLabel *to_ = nullptr;
    QGroupBox *dateGroup_ = nullptr;
    DateField *dateFrom_ = nullptr;
    DateField *dateTo_ = nullptr;
    LangFlagsCombo *languageCombo_ = nullptr;
};
