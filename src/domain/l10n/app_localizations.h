#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Product texts that many screens share. Texts that belong to a single
// screen live in that screen's own translation context.
class AppLocalizations {
    Q_DECLARE_TR_FUNCTIONS(AppLocalizations)

public:
    // Notice or panel text for a failure that is not a connection failure.
    static QString errorGeneric(const QString& message);
    // Notice for an action that failed because the server could not be reached.
    static QString serverUnavailable();
    static QString deleteLabel();
    static QString confirmDeletion();
    static QString refresh();
    static QString showMenu();
    static QString hideMenu();
    // Appended to the name of a referenced record that is in the bin.
    static QString deletedSuffix();
    static QString update();
    static QString create();
    static QString add();
    static QString save();
    static QString edit();
    // Notice when a menu entry's record left the list while the menu was open.
    static QString noLongerListed();
    static QString close();
    static QString reset();
    static QString none();
    static QString nameLabel();
    static QString nameRequired();
    static QString searchHint();
    static QString all();
    static QString newClient();
    static QString newMachine();
    static QString locations();
    static QString noData();
    static QString routeManagement();
    // Full weekday names, Monday first.
    static QStringList weekdayNames();
};
