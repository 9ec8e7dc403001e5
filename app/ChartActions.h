#pragma once

#include <functional>

class DataContext;
class LanguageEngine;
class ChartWindow;
class QWidget;

// The chart command: the marked results of the current object drawn over time; a point picked
// in the chart makes its result current in the list.
class ChartActions {
public:
    ChartActions(QWidget *window, LanguageEngine &language, DataContext &data,
                 std::function<int()> languageIndex);

    // Does nothing until the lists exist.
    void showChart();

    ChartWindow *WykresForm() const { return chart_; }

private:
    DataContext &data_;
    std::function<int()> languageIndex_;
    ChartWindow *chart_;
};
