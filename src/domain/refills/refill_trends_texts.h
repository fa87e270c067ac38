#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the refill trends: the tab, the range choice, the three
// charts, their tables and exports.
class RefillTrendsTexts {
    Q_DECLARE_TR_FUNCTIONS(RefillTrendsTexts)

public:
    static QString historyTab();
    static QString trendsTab();
    static QString rangeLabel();
    // "Last 12 weeks"
    static QString lastWeeks(int weeks);
    static QString categoriesTitle();
    static QString operatorsTitle();
    static QString topItemsTitle();
    static QString weekColumn();
    static QString itemColumn();
    static QString refillsColumn();
    static QString visitedColumn();
    static QString plannedColumn();
    static QString allOperators();
    // "W7": a week on a chart's axis, the year left to the table.
    static QString weekAxisLabel(int weekNumber);
    static QString showAsTable();
    static QString exportChart();
    static QString exportChartTitle();
    static QString imageFilter();
    // The chart as a screen reader hears it, pointing to its table.
    static QString chartDescription(const QString& title);
    static QString noWeeksStored();
    // What a screen reader says for a cell of a week the store lacks.
    static QString notStored();
    static QString noWeeksHint();
};
