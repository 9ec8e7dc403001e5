#pragma once

#include "ReportCommands.h"

#include <functional>
#include <memory>

class DataContext;
class LanguageEngine;
class MeasurementReport;
class SpreadsheetProbe;
class TInfoForm;
class QWidget;

// The report commands of the main window: the preview, the PDF file and the data export in
// every format, for the lists' device kind in the program's language. No format needs a
// spreadsheet program; the note after saving offers to open the file only where one can.
class ReportActions {
public:
    ReportActions(QWidget *window, LanguageEngine &language, DataContext &data,
                  std::function<int()> languageIndex);
    ~ReportActions();

    // Which spreadsheet programs are installed, asked once at start-up; other types of file are
    // asked of the probe when a file has been saved.
    void findSpreadsheets(const std::shared_ptr<SpreadsheetProbe> &probe);
    InstalledSpreadsheets installedSpreadsheets() const { return spreadsheets_; }

    // The report on the open database, and again after a restore; the commands use it.
    void open();
    void makeCommands();
    void close();

    // Each does nothing until the commands are made.
    void showReport();
    void exportPdf();
    void exportData();

    MeasurementReport *frxReport1() const { return report_.get(); }
    ReportCommands *commands() const { return commands_.get(); }
    TInfoForm *InfoForm() const { return info_; }

private:
    ReportSubject subject() const;

    QWidget *window_;
    LanguageEngine &language_;
    DataContext &data_;
    std::function<int()> languageIndex_;
    TInfoForm *info_;
    InstalledSpreadsheets spreadsheets_;
    std::unique_ptr<MeasurementReport> report_;
    std::unique_ptr<ReportCommands> commands_;
};
