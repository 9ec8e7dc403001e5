/*
 * Gathers the current object's identity, the database connection, the device kind and the display
 * conventions into a ChartRequest, and hands it to the chart window made once in the constructor.
 * The request carries a callback. When the chart reports a measurement time, the callback searches
 * the results list for a row with the same wall-clock fields and makes that row current.
 */
#include "ChartActions.h"

#include "ChartWindow.h"
#include "DataContext.h"
#include "Database.h"
#include "DeviceTable.h"
#include "DisplayConventions.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "WallClock.h"

ChartActions::ChartActions(QWidget *window, LanguageEngine &language, DataContext &data,
                           std::function<int()> languageIndex)
    : data_(data)
    , languageIndex_(std::move(languageIndex))
    , chart_(new ChartWindow(window)) {
    language.registerWindow(chart_, "TWykresForm");
}

void ChartActions::showChart() {
    ListsController *lists = data_.lists();
    if (!lists)
        return;
    const int row = lists->currentObjectRow();
    ChartRequest request;
    request.database = data_.database()->connection();
    request.programPath = data_.ProgramPath;
    request.deviceKind = data_.devices()->currentIdDev();
    request.objectId = lists->currentObjectId();
    request.objectName = lists->objects()->value(row, "NAZWA_DEV").toString();
    request.objectDescription = lists->objects()->value(row, "OPIS").toString();
    request.conventions = DisplayConventions::forLanguage(languageIndex_());
    // The callback captures the context by reference and asks it for the lists each time it runs,
    // so it uses whichever ListsController exists at that moment. Times are compared by their
    // WallClock fields rather than as QDateTime values.
    request.showResult = [&data = data_](const QDateTime &measured) {
        ListsController *lists = data.lists();
        SqlListModel *results = lists->results();
        // When no row matches, the loop ends and the current result row stays as it was.
        for (int r = 0; r < results->rowCount(); ++r)
            if (WallClock::fields(results->value(r, "DATACZAS").toDateTime()) ==
                WallClock::fields(measured)) {
                lists->setCurrentResultRow(r);
                return;
            }
    };
    chart_->openChart(request);
}
