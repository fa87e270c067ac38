/*
 * Supplies the wording of the machines list and form as plain strings, built afresh at each call,
 * with no state kept. Most go through tr(), so the installed translation decides the language at
 * the time of the call; the QStringLiteral ones skip the lookup and stay as written. Callers pass
 * values in as finished text, and placeholders are filled only after the lookup, so a translation
 * can move them within the sentence.
 */
#include "domain/machines/machine_texts.h"

QString MachineTexts::title() {
    return tr("Machines");
}
QString MachineTexts::noMachines() {
    return tr("No machines");
}
QString MachineTexts::addFirstMachine() {
    return tr("Add your first machine");
}
QString MachineTexts::noResults() {
    return tr("No results for these filters");
}
QString MachineTexts::tryChangingFilters() {
    return tr("Try changing the filters");
}
QString MachineTexts::clientFilter() {
    return tr("Client");
}
QString MachineTexts::typeFilter() {
    return tr("Type");
}
// The serial goes in after translation, so a translated text must keep %1; for "A12" the
// untranslated message ends in "item? A12?".
QString MachineTexts::confirmDeleteMessage(const QString& serial) {
    return tr("Are you sure you want to delete this item? %1?").arg(serial);
}
QString MachineTexts::itemDeleted() {
    return tr("Item deleted successfully");
}
QString MachineTexts::newSerial(const QString& pending) {
    return QStringLiteral("Nouveau serial : %1").arg(pending);
}
// tr() puts `count` in place of %n and picks the plural form, then arg() fills %1. Count 3 and
// path "a.csv" give "3 machines exported to a.csv" when no translation is installed. A "%n" inside
// the path stays intact because it arrives after that step.
QString MachineTexts::exported(int count, const QString& path) {
    return tr("%n machines exported to %1", nullptr, count).arg(path);
}
// Translatable too, so the name can differ by language.
QString MachineTexts::csvFileName() {
    return tr("machines.csv");
}

QString MachineTexts::editMachine() {
    return tr("Edit machine");
}
QString MachineTexts::newMachine() {
    return tr("New machine");
}
QString MachineTexts::knowSerial() {
    return tr("I know the serial number");
}
QString MachineTexts::knowSerialHint() {
    return tr("Disable to let the system generate a temporary identifier");
}
// The asterisk is part of the source text, so translations have to carry it themselves.
QString MachineTexts::serialLabel() {
    return tr("Serial Number *");
}
QString MachineTexts::serialRequired() {
    return tr("Serial number is required");
}
QString MachineTexts::generatedByServer() {
    return tr("Generated automatically by the server");
}
QString MachineTexts::duplicateWarning() {
    return QStringLiteral("Ce numéro de série existe déjà. Un suffixe sera ajouté automatiquement.");
}
QString MachineTexts::pendingTitle() {
    return QStringLiteral("Changement de serial programmé");
}
QString MachineTexts::pendingSince(const QString& since) {
    return QStringLiteral("Programmé le : %1").arg(since);
}
QString MachineTexts::pendingAppliedNote() {
    return QStringLiteral("Sera appliqué à la prochaine initialisation de semaine.");
}
QString MachineTexts::machineTypeLabel() {
    return tr("Machine Type *");
}
QString MachineTexts::clientLabel() {
    return tr("Client");
}
QString MachineTexts::locationLabel() {
    return tr("Location");
}
QString MachineTexts::updatedSuccessfully() {
    return tr("Updated successfully");
}
QString MachineTexts::createdSuccessfully() {
    return tr("Created successfully");
}
