#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Texts of the shared library, also used by the product's screens for a few
// generic words. Each lookup follows the language installed by
// installTranslations(), so a view never mixes two languages.
class AppSharedLocalizations {
    Q_DECLARE_TR_FUNCTIONS(AppSharedLocalizations)

public:
    static QString cancel();
    static QString retry();
    // Bare word: failure notices append ": " and the failure's text themselves.
    static QString error();
    static QString twiceADay();
    static QString visitFrequencyTimesPerWeek(int count);
    // One or two letters per weekday, Monday first.
    static QStringList dayLetters();
    static QString showMenu();
    static QString about();
    static QString copy();
    static QString send();
    static QString emailCopied();
};
