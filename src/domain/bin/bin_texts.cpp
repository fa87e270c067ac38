/*
 * Supplies the wording of the bin screen. Each text is looked up through tr() when it is called,
 * so a string fetched earlier keeps its language after a translator change until it is asked for
 * again. The functions share no state and need no order of calls.
 */
#include "domain/bin/bin_texts.h"

QString BinTexts::title() {
    return tr("Bin");
}

QString BinTexts::banner() {
    return tr("An item can only be permanently deleted once all operators have updated their app since the "
              "item was deleted. If an operator no longer uses the app, delete their profile in Tavo Korm.");
}

QString BinTexts::binIsEmpty() {
    return tr("The bin is empty");
}

QString BinTexts::deletedOn(const QString& date) {
    // The date goes in as given; its format is up to the caller.
    return tr("Deleted on %1").arg(date);
}

QString BinTexts::alsoDeleted() {
    return tr("Also deleted:");
}

QString BinTexts::restore() {
    return tr("Restore");
}

QString BinTexts::deletePermanently() {
    return tr("Delete permanently");
}

QString BinTexts::restoreTitle() {
    return tr("Restore item");
}

QString BinTexts::confirmRestoreMessage(const QString& name) {
    // The name is filled in after the lookup, so the translation key stays the same for every
    // record.
    return tr("Restore \"%1\"?").arg(name);
}

QString BinTexts::purgeTitle() {
    return tr("Permanent deletion");
}

QString BinTexts::itemRestored() {
    return tr("Item restored");
}

QString BinTexts::itemPermanentlyDeleted() {
    return tr("Item permanently deleted");
}

QString BinTexts::kindLabel(const QString& kindKey) {
    // Keys match exactly, case included.
    if (kindKey == QLatin1String("zones"))
        return tr("Zones");
    if (kindKey == QLatin1String("clients"))
        return tr("Clients");
    if (kindKey == QLatin1String("client_locations"))
        return tr("Locations");
    if (kindKey == QLatin1String("visit_definitions"))
        return tr("Visit freq.");
    if (kindKey == QLatin1String("categories"))
        return tr("Categories");
    if (kindKey == QLatin1String("items"))
        return tr("Items");
    if (kindKey == QLatin1String("machine_types"))
        return tr("Machine types");
    if (kindKey == QLatin1String("machines"))
        return tr("Machines");
    // Keeps a kind without a label visible under its raw key instead of blank.
    return kindKey;
}
