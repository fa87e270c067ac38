/*
 * Supplies the home dashboard's texts and the initial shown for an operator. The texts are looked
 * up by tr on each call, so a newly installed translation appears once a view asks again. The
 * badge texts also pass their count, which replaces %n and selects the plural form.
 */
#include "domain/dashboard/home_texts.h"

QString HomeTexts::title() {
    return tr("Dashboard");
}
QString HomeTexts::loadingError() {
    return tr("Loading error");
}
QString HomeTexts::clients() {
    return tr("Clients");
}
QString HomeTexts::machines() {
    return tr("Machines");
}
QString HomeTexts::routes() {
    return tr("Routes");
}
QString HomeTexts::quickActions() {
    return tr("Quick Actions");
}
QString HomeTexts::newClient() {
    return tr("New client");
}
QString HomeTexts::newMachine() {
    return tr("New machine");
}
QString HomeTexts::newRoute() {
    return tr("New route");
}
QString HomeTexts::operators() {
    return tr("Operators");
}
QString HomeTexts::operatorsNote() {
    // The two literals join into one source text. That text is the key of the translation, so
    // changing a word here detaches the existing translations.
    return tr("Operators are managed in Tavo Korm. If an operator is missing, create them first using the "
              "Tavo Korm mobile app.");
}
QString HomeTexts::noOperators() {
    return tr("No operators");
}

QString HomeTexts::badgeClientsCritical(int count) {
    // The nullptr fills the disambiguation argument, which comes before the count. Singular
    // wording has to come from a loaded translation: without one, Qt only inserts the number into
    // this source text.
    return tr("%n clients have machines without valid serial", nullptr, count);
}
QString HomeTexts::badgeClientsFriction(int count) {
    return tr("%n clients: zone, frequency or GPS missing", nullptr, count);
}
QString HomeTexts::badgeClientsComfort(int count) {
    return tr("%n clients: incomplete contact info", nullptr, count);
}
QString HomeTexts::badgeMachinesUnassigned(int count) {
    return tr("%n machines without client", nullptr, count);
}
QString HomeTexts::badgeMachinesDuplicate(int count) {
    return tr("%n duplicate serials", nullptr, count);
}
QString HomeTexts::badgeMachinesTemporary(int count) {
    return tr("%n temporary serials", nullptr, count);
}
QString HomeTexts::badgeMachinesWithoutLocation(int count) {
    return tr("%n machines without location", nullptr, count);
}
QString HomeTexts::badgeRoutesOrphaned(int count) {
    return tr("%n routes without operator", nullptr, count);
}

QString operatorInitial(const QString& name) {
    // The early return also protects at(0) below, which needs at least one character.
    if (name.isEmpty())
        return QStringLiteral("?");
    // A whole character, even outside the basic plane.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    // "anna" gives "A". A character stored as a surrogate pair takes two units; a lone high
    // surrogate at the end of the name takes one. The result can be longer than one character, as
    // "ß" becomes "SS".
    return name.left(length).toUpper();
}
