/*
 * Looks up shared interface texts through tr() at each call and keeps no copy, so a call made
 * after a language change returns the new language. A view has to ask again to refresh what it
 * already shows.
 */
#include "shared/l10n/app_shared_localizations.h"

QString AppSharedLocalizations::cancel() {
    return tr("Cancel");
}

QString AppSharedLocalizations::retry() {
    return tr("Retry");
}

QString AppSharedLocalizations::error() {
    return tr("Error");
}

QString AppSharedLocalizations::twiceADay() {
    return tr("2×/day");
}

QString AppSharedLocalizations::visitFrequencyTimesPerWeek(int count) {
    // The number goes in after translation, so a translation can place %1 freely; 3 gives "3×/wk"
    // in the source text.
    return tr("%1×/wk").arg(count);
}

QStringList AppSharedLocalizations::dayLetters() {
    // The day name is tr()'s disambiguation: it is part of the lookup and shows translators which
    // day is meant.
    return {tr("M", "Monday"), tr("Tu", "Tuesday"),  tr("W", "Wednesday"), tr("Th", "Thursday"),
            tr("F", "Friday"), tr("Sa", "Saturday"), tr("Su", "Sunday")};
}

QString AppSharedLocalizations::showMenu() {
    return tr("Show menu");
}

QString AppSharedLocalizations::about() {
    return tr("About");
}

QString AppSharedLocalizations::copy() {
    return tr("Copy");
}

QString AppSharedLocalizations::send() {
    return tr("Send");
}

QString AppSharedLocalizations::emailCopied() {
    return tr("Email copied");
}
