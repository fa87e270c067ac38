/*
 * Gives the shared interface texts in the current language. Each function calls tr when it is
 * called, in the AppLocalizations context, so the result depends on the translators installed at
 * that moment, and the English text in the code is both the lookup key and the fallback. A string
 * fetched earlier does not change with the language and must be fetched again.
 */
#include "domain/l10n/app_localizations.h"

QString AppLocalizations::errorGeneric(const QString& message) {
    // The message is put in after the lookup, so the catalogue needs one entry for all messages
    // and a translation can move the %1.
    return tr("Error: %1").arg(message);
}

QString AppLocalizations::serverUnavailable() {
    return tr("The server is temporarily unavailable. Please try again.");
}

QString AppLocalizations::deleteLabel() {
    return tr("Delete");
}

QString AppLocalizations::confirmDeletion() {
    return tr("Confirm deletion");
}

QString AppLocalizations::refresh() {
    return tr("Refresh");
}

QString AppLocalizations::showMenu() {
    return tr("Show menu");
}

QString AppLocalizations::hideMenu() {
    return tr("Hide menu");
}

QString AppLocalizations::deletedSuffix() {
    return tr("(deleted)");
}

QString AppLocalizations::update() {
    return tr("Update");
}

QString AppLocalizations::create() {
    return tr("Create");
}

QString AppLocalizations::add() {
    return tr("Add");
}

QString AppLocalizations::save() {
    return tr("Save");
}

QString AppLocalizations::edit() {
    return tr("Edit");
}

QString AppLocalizations::noLongerListed() {
    return tr("This item is no longer in the list.");
}

QString AppLocalizations::close() {
    return tr("Close");
}

QString AppLocalizations::reset() {
    return tr("Reset");
}

QString AppLocalizations::none() {
    return tr("None");
}

QString AppLocalizations::nameLabel() {
    return tr("Name *");
}

QString AppLocalizations::nameRequired() {
    return tr("Name is required");
}

QString AppLocalizations::searchHint() {
    return tr("Search...");
}

QString AppLocalizations::all() {
    return tr("All");
}

QString AppLocalizations::newClient() {
    return tr("New client");
}

QString AppLocalizations::newMachine() {
    return tr("New machine");
}

QString AppLocalizations::locations() {
    return tr("Locations");
}

QString AppLocalizations::noData() {
    return tr("No data");
}

QString AppLocalizations::routeManagement() {
    return tr("Route Management");
}

QStringList AppLocalizations::weekdayNames() {
    // The index is QDate::dayOfWeek() minus 1, so Wednesday, day 3, is at index 2.
    return {tr("Monday"), tr("Tuesday"),  tr("Wednesday"), tr("Thursday"),
            tr("Friday"), tr("Saturday"), tr("Sunday")};
}
