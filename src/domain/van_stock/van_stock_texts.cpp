/*
 * Builds the van stock texts for the user, looking each one up with tr() at the moment of the
 * call, so the language is that of the translators installed then. A string kept by a caller does
 * not change when the language does; it has to be asked for again. The English text is part of the
 * lookup key, so rewording it here detaches its existing translations. Values go into numbered
 * places, which a translation may put in another order.
 */
#include "domain/van_stock/van_stock_texts.h"

QString VanStockTexts::screenTitle() {
    return tr("Van Stock");
}

// The second argument of tr() is a disambiguation: it keeps this entry apart from the same words
// in screenTitle().
QString VanStockTexts::dialogTitle() {
    // The dialog has its own French title.
    return tr("Van Stock", "dialog title");
}

QString VanStockTexts::dialogIntro() {
    return tr("Check the operators who visited the warehouse and enter the stock loaded in their van.");
}

QString VanStockTexts::noRoute() {
    return tr("No route");
}

QString VanStockTexts::stockConfigured() {
    return tr("Stock configured");
}

QString VanStockTexts::keepPreviousStock() {
    return tr("Keep previous stock");
}

QString VanStockTexts::noOperator() {
    return tr("No operator");
}

// The name is filled in after the lookup; joined to the source text beforehand, it would match no
// translation.
QString VanStockTexts::noRouteFor(const QString& name) {
    return tr("No route for %1 this week").arg(name);
}

QString VanStockTexts::createAttributionFirst() {
    return tr("Create an attribution first in the Attribution screen");
}

// Each arg() call fills the lowest numbered place left, so machines must come first: 3 and 12 give
// "Route: 3 machines, 12 clients".
QString VanStockTexts::routeSummary(int machines, int clients) {
    return tr("Route: %1 machines, %2 clients").arg(machines).arg(clients);
}

QString VanStockTexts::readOnly() {
    return tr("Read only");
}

QString VanStockTexts::copyPreviousWeek() {
    return tr("Copy W-1");
}

QString VanStockTexts::keepPreviousWeekStock() {
    return tr("Keep W-1 stock");
}

QString VanStockTexts::keepPreviousNote() {
    return tr("The operator will keep their stock from the previous week without refilling.");
}

QString VanStockTexts::ingredient() {
    return tr("Ingredient");
}

QString VanStockTexts::quantity() {
    return tr("Quantity");
}

QString VanStockTexts::unit() {
    return tr("Unit");
}

QString VanStockTexts::conversion() {
    return tr("Conversion");
}

QString VanStockTexts::total() {
    return tr("Total");
}

QString VanStockTexts::stockSaved() {
    return tr("Stock saved");
}

// Both values go through one arg() call, which replaces the places in a single pass. With chained
// calls, an item name containing "%2" would itself be filled with the typed text.
QString VanStockTexts::unreadableQuantity(const QString& itemName, const QString& text) {
    return tr("Cannot read the quantity of %1: “%2”. Nothing was saved.").arg(itemName, text);
}

QString VanStockTexts::visitedWarehouse() {
    return tr("Visited warehouse");
}

QString VanStockTexts::skip() {
    return tr("Skip");
}

QString VanStockTexts::confirm() {
    return tr("Confirm");
}

QString VanStockTexts::printPicklist() {
    return tr("Print picklist…");
}

QString VanStockTexts::printSelectedOperator() {
    return tr("Print for this operator…");
}

QString VanStockTexts::printAllOperators() {
    return tr("Print for all operators…");
}

QString VanStockTexts::unsavedStockTitle() {
    return tr("Unsaved stock");
}

QString VanStockTexts::unsavedStockMessage() {
    return tr("Save the stock before printing? The picklist shows what the server holds.");
}

QString VanStockTexts::saveAndPrint() {
    return tr("Save and print");
}

QString VanStockTexts::saveSelectedOperatorPdf() {
    return tr("Save as PDF for this operator…");
}

QString VanStockTexts::saveAllOperatorsPdf() {
    return tr("Save as PDF for all operators…");
}

QString VanStockTexts::picklistTitle() {
    return tr("Van picklist");
}

QString VanStockTexts::picklistWeek(const QString& label, const QString& dates) {
    return tr("Week %1 (%2)").arg(label, dates);
}

// The count replaces %n and also selects the plural form of the translation. With no translation
// loaded, 3 gives "3 item(s) to load".
QString VanStockTexts::itemsToLoad(int count) {
    return tr("%n item(s) to load", nullptr, count);
}

QString VanStockTexts::nothingToLoad() {
    return tr("Nothing to load: the operator keeps the stock from the previous week.");
}

QString VanStockTexts::savedTo(const QString& path) {
    return tr("Saved to %1").arg(path);
}

// Qt's file dialogs take the pattern from the parentheses, so a translation must keep "(*.pdf)" as
// it is.
QString VanStockTexts::pdfFilter() {
    return tr("PDF documents (*.pdf)");
}

QString VanStockTexts::pdfNotWritten(const QString& path) {
    return tr("Could not write %1").arg(path);
}
