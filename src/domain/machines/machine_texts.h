/*
 * Declares the machine wording as static functions, so callers need no instance and always get the
 * text for the language in force when they ask.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the machines list and the machine form.
class MachineTexts {
    // Gives this class a static tr() without deriving from QObject. The name passed here is the
    // translation context: changing it detaches the existing translations, and the texts fall back
    // to their source wording.
    Q_DECLARE_TR_FUNCTIONS(MachineTexts)

public:
    static QString title();
    static QString noMachines();
    static QString addFirstMachine();
    static QString noResults();
    static QString tryChangingFilters();
    static QString clientFilter();
    static QString typeFilter();
    static QString confirmDeleteMessage(const QString& serial);
    static QString itemDeleted();
    // French in both languages, as the field app words it.
    static QString newSerial(const QString& pending);
    // `count` chooses the plural form as well as being shown, so pass the real number of machines.
    static QString exported(int count, const QString& path);
    static QString csvFileName();

    static QString editMachine();
    static QString newMachine();
    static QString knowSerial();
    static QString knowSerialHint();
    static QString serialLabel();
    static QString serialRequired();
    static QString generatedByServer();
    static QString duplicateWarning();
    static QString pendingTitle();
    static QString pendingSince(const QString& since);
    static QString pendingAppliedNote();
    static QString machineTypeLabel();
    static QString clientLabel();
    static QString locationLabel();
    static QString updatedSuccessfully();
    static QString createdSuccessfully();
};
