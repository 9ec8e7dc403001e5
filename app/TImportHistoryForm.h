#pragma once

#include "ImportSummary.h"

#include <QDialog>
#include <QList>

class LanguageEngine;
class QPushButton;
class QTableWidget;

// The list of past imports, the newest first, each with what it brought in.
class TImportHistoryForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char *section = "TImportHistoryForm";

    explicit TImportHistoryForm(LanguageEngine &language, QWidget *parent = nullptr);

    void setImports(const QList<ImportSummary> &imports);

    QTableWidget *GridImports;
    QPushButton *BitBtn1;

private:
    void setTitles();

    LanguageEngine &language_;
    QList<ImportSummary> imports_;
};
