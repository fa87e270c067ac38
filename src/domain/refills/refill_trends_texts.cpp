/*
 * Supplies the wording of the trends tab, its charts, tables and export. Each function looks its
 * text up through tr() when called and nothing is cached, so a caller that keeps a string must ask
 * again after a change of language.
 */
#include "domain/refills/refill_trends_texts.h"

QString RefillTrendsTexts::historyTab() {
    return tr("History");
}

QString RefillTrendsTexts::trendsTab() {
    return tr("Trends");
}

QString RefillTrendsTexts::rangeLabel() {
    return tr("Range");
}

QString RefillTrendsTexts::lastWeeks(int weeks) {
    // The number goes in after translation, so a translation may place %1 where its grammar wants
    // it.
    return tr("Last %1 weeks").arg(weeks);
}

QString RefillTrendsTexts::categoriesTitle() {
    return tr("Refills per week by category");
}

QString RefillTrendsTexts::operatorsTitle() {
    return tr("Machines visited and planned per week");
}

QString RefillTrendsTexts::topItemsTitle() {
    return tr("Most refilled items");
}

QString RefillTrendsTexts::weekColumn() {
    return tr("Week");
}

QString RefillTrendsTexts::itemColumn() {
    return tr("Item");
}

QString RefillTrendsTexts::refillsColumn() {
    return tr("Refills");
}

QString RefillTrendsTexts::visitedColumn() {
    return tr("Visited");
}

QString RefillTrendsTexts::plannedColumn() {
    return tr("Planned");
}

QString RefillTrendsTexts::allOperators() {
    return tr("All operators");
}

QString RefillTrendsTexts::weekAxisLabel(int weekNumber) {
    // The second argument is a note that tells translators this text apart; it is not shown.
    return tr("W%1", "short week number on a chart axis").arg(weekNumber);
}

QString RefillTrendsTexts::showAsTable() {
    return tr("Show as table");
}

QString RefillTrendsTexts::exportChart() {
    return tr("Export chart…");
}

QString RefillTrendsTexts::exportChartTitle() {
    return tr("Export chart");
}

QString RefillTrendsTexts::imageFilter() {
    // Qt file dialogs split filters at the double semicolon, so translations must keep it and the
    // patterns in parentheses.
    return tr("PNG image (*.png);;SVG image (*.svg)");
}

QString RefillTrendsTexts::chartDescription(const QString& title) {
    return tr("Chart: %1. Show as table reads the same numbers.").arg(title);
}

QString RefillTrendsTexts::notStored() {
    return tr("Not stored");
}
QString RefillTrendsTexts::noWeeksStored() {
    return tr("No refill weeks stored for this range");
}

QString RefillTrendsTexts::noWeeksHint() {
    return tr("Weeks appear here once operators have reported refills in them");
}
