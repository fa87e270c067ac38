/*
 * Supplies the refill history's user-visible strings, each translated when it is called, so a
 * caller that keeps a result must ask again after a language change.
 */
#include "domain/refills/refills_history_texts.h"

QString RefillsHistoryTexts::title() {
    return tr("Refills History");
}

QString RefillsHistoryTexts::operatorLabel() {
    return tr("Operator");
}

QString RefillsHistoryTexts::noRefillsFound() {
    return tr("No refills found");
}

QString RefillsHistoryTexts::changeFilters() {
    return tr("Change filters to see other results");
}

QString RefillsHistoryTexts::selectClient() {
    return tr("Select a client");
}

QString RefillsHistoryTexts::toSeeVisitDetails() {
    return tr("to see visit details");
}

QString RefillsHistoryTexts::noVisits() {
    return tr("No visits");
}

QString RefillsHistoryTexts::uncategorized() {
    return tr("Uncategorized");
}

QString RefillsHistoryTexts::exportCsv() {
    return tr("Export CSV…");
}

QString RefillsHistoryTexts::savedTo(const QString& path) {
    return tr("Saved to %1").arg(path);
}

QString RefillsHistoryTexts::dayLabel(const QString& dayName, const QString& date) {
    // The second tr() argument is a note for translators and part of the lookup key. Both values
    // go into one arg() call, so a "%2" inside the first is not replaced.
    return tr("%1 %2", "day name, short date").arg(dayName, date);
}

QString RefillsHistoryTexts::machineHeader(const QString& typeName, const QString& serial) {
    return tr("%1 — %2", "machine type name, serial").arg(typeName, serial);
}
