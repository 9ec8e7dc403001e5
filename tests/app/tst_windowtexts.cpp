#include "ChartWindow.h"
#include "DeleteConfirmationDialog.h"
#include "FixedSpreadsheetProbe.h"
#include "ImportProgressWindow.h"
#include "LanguageFile.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "TConnectionForm.h"
#include "TImportHistoryForm.h"
#include "TImportSummaryForm.h"
#include "TextEditDialog.h"
#include "WindowTexts.h"

#include <QtTest>

// Every caption and hint of every translated window, as the windows really are, must be in the
// English key list, which every shipped language file must cover (checked by the language
// engine's tests). So a new caption cannot ship untranslated.
class TestWindowTexts : public QObject {
    Q_OBJECT

private slots:
    void everyWindowTextIsAKnownKey() {
        const auto design = LanguageFile::read(KX_SOURCE_DIR "/app/lang/design-en.lng");
        QVERIFY(design.has_value());
        ProgramFolder folder;
        TMainUniKXForm main(MainWindowPlaces{folder.path(), folder.settingsFile(),
                                             std::make_shared<FixedSpreadsheetProbe>(false, false)});
        const QList<std::pair<QWidget *, QString>> windows = {
            {&main, "TMainUniKXForm"},
            {main.editing()->FormEditName(), "TFormEditName"},
            {main.chart()->WykresForm(), "TWykresForm"},
            {main.imports()->ProgresForm(), "TProgresForm"},
            {main.editing()->PytForm(), "TPytForm"},
            {main.imports()->ConnectionForm(), "TConnectionForm"},
            {main.imports()->ImportSummaryForm(), "TImportSummaryForm"},
            {main.imports()->ImportHistoryForm(), "TImportHistoryForm"}};
        QStringList missing;
        for (const auto &[window, section] : windows) {
            const QStringList known = design->keys(section);
            const QMap<QString, QString> texts = WindowTexts::designTexts(window);
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                if (!known.contains(it.key()))
                    missing << section + "/" + it.key() + " = " + it.value();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
