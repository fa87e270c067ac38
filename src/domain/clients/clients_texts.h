#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the clients list and the client form, in one translation context.
// Words many screens share (Delete, Refresh, Create …) stay in AppLocalizations.
class ClientsTexts {
    // Adds a static tr() bound to the context "ClientsTexts" without making the class a QObject.
    // Translations are stored under that name, so changing it loses them. The macro ends in a
    // private section, hence the public label after it.
    Q_DECLARE_TR_FUNCTIONS(ClientsTexts)

public:
    static QString title();
    static QString refreshTooltip();
    static QString filterByZone();
    static QString allZones();
    static QString noZoneAssigned();
    static QString noClients();
    static QString noResults();
    // Two paragraphs, an empty line between them.
    static QString confirmDeleteClientMessage(const QString& name);
    static QString clientDeleted();
    // The path appears as given, with no conversion of its separators.
    static QString exportedTo(const QString& path);
    // count is both the number shown and the value that picks the plural form.
    static QString locationsCount(int count);
    static QString machinesCount(int count);

    static QString newClient();
    static QString editClient();
    static QString infosTab();
    static QString locationsTab();
    static QString nameLabel();
    static QString nameHint();
    static QString addressLabel();
    static QString addressHint();
    static QString zoneLabel();
    static QString visitFrequencyLabel();
    static QString phoneLabel();
    static QString phoneHint();
    static QString emailLabel();
    static QString emailHint();
    static QString latitudeLabel();
    static QString longitudeLabel();
    static QString latitudeHint();
    static QString longitudeHint();
    static QString nameRequired();
    static QString addressRequired();
    static QString noFrequency();
    static QString addLocation();
    static QString locationHint();
    static QString noLocation();
    static QString duplicateLocation();
    static QString descriptionLabel();
    // "Description {n}", a row whose description is empty.
    static QString descriptionNumbered(int n);
    static QString editLocation();
    static QString clientCreated();
    static QString clientUpdated();
    static QString notANumber(const QString& text);
};
