/*
 * Supplies the wording of the clients screens as static functions without state. Nearly all pass
 * an English source text to tr() on every call, so the answer follows the translators installed at
 * that moment, and a text a caller has stored does not change with them. The English text is also
 * the lookup key within the ClientsTexts context: rewording it here detaches its existing
 * translation until the catalogue is updated.
 */
#include "domain/clients/clients_texts.h"

QString ClientsTexts::title() {
    return tr("Clients");
}
QString ClientsTexts::refreshTooltip() {
    return tr("Refresh");
}
QString ClientsTexts::filterByZone() {
    return tr("Filter by zone");
}
QString ClientsTexts::allZones() {
    return tr("All zones");
}
QString ClientsTexts::noZoneAssigned() {
    return tr("No zone assigned");
}
QString ClientsTexts::noClients() {
    return tr("No clients");
}
QString ClientsTexts::noResults() {
    return tr("No results for this search");
}

QString ClientsTexts::confirmDeleteClientMessage(const QString& name) {
    // The two paragraphs are translated separately and joined here, so the empty line between them
    // does not depend on a translator. The name is filled in after translation, which means a
    // translation has to keep the %1.
    return tr("Are you sure you want to delete the client \"%1\"?").arg(name) + QStringLiteral("\n\n") +
           tr("This will also delete all associated machines and locations.");
}

QString ClientsTexts::clientDeleted() {
    return tr("Client deleted");
}
QString ClientsTexts::exportedTo(const QString& path) {
    return tr("Exported to %1").arg(path);
}
QString ClientsTexts::locationsCount(int count) {
    // The count goes to tr() itself, which replaces %n and picks the plural form of the loaded
    // translation. Without a translation, 3 reads "3 location(s)".
    return tr("%n location(s)", nullptr, count);
}
QString ClientsTexts::machinesCount(int count) {
    // Same plural lookup as for locations, under its own source text, so it needs its own plural
    // forms.
    return tr("%n machine(s)", nullptr, count);
}

QString ClientsTexts::newClient() {
    return tr("New client");
}
QString ClientsTexts::editClient() {
    return tr("Edit client");
}
QString ClientsTexts::infosTab() {
    return tr("Infos");
}
QString ClientsTexts::locationsTab() {
    return tr("Locations");
}
QString ClientsTexts::nameLabel() {
    // The asterisk is part of the source text, so a translation has to carry it as well.
    return tr("Name *");
}
QString ClientsTexts::nameHint() {
    return tr("E.g.: Acme Corporation");
}
QString ClientsTexts::addressLabel() {
    return tr("Address *");
}
QString ClientsTexts::addressHint() {
    return tr("E.g.: 123 Main Street");
}
QString ClientsTexts::zoneLabel() {
    return tr("Zone *");
}
QString ClientsTexts::visitFrequencyLabel() {
    return tr("Visit Frequency");
}
QString ClientsTexts::phoneLabel() {
    return tr("Phone");
}
QString ClientsTexts::phoneHint() {
    return tr("E.g.: +230 5XX XXXX");
}
QString ClientsTexts::emailLabel() {
    return tr("Email");
}
QString ClientsTexts::emailHint() {
    return tr("E.g.: contact@acme.mu");
}
QString ClientsTexts::latitudeLabel() {
    return tr("Latitude");
}
QString ClientsTexts::longitudeLabel() {
    return tr("Longitude");
}
QString ClientsTexts::latitudeHint() {
    return tr("E.g.: -20.2471");
}
QString ClientsTexts::longitudeHint() {
    return tr("E.g.: 57.4930");
}
QString ClientsTexts::nameRequired() {
    return tr("Name is required");
}
QString ClientsTexts::addressRequired() {
    return tr("Address is required");
}
QString ClientsTexts::noFrequency() {
    return tr("No frequency");
}
QString ClientsTexts::addLocation() {
    return tr("Add location");
}
QString ClientsTexts::locationHint() {
    return tr("E.g.: 1st Floor, Main Office");
}
QString ClientsTexts::noLocation() {
    return tr("Locations");
}
// The same word in both languages.
QString ClientsTexts::duplicateLocation() {
    return QStringLiteral("Description");
}
QString ClientsTexts::descriptionLabel() {
    return tr("Description");
}
QString ClientsTexts::descriptionNumbered(int n) {
    // The number is shown as passed, with no offset added: 2 gives "Description 2".
    return tr("Description %1").arg(n);
}
QString ClientsTexts::editLocation() {
    return tr("Edit");
}
QString ClientsTexts::clientCreated() {
    return tr("Client created");
}
QString ClientsTexts::clientUpdated() {
    return tr("Client updated");
}
QString ClientsTexts::notANumber(const QString& text) {
    // Quotes the text exactly as the caller passes it, so the user sees which entry was refused.
    return tr("\"%1\" is not a number").arg(text);
}
