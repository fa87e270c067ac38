#pragma once

#include <QLocale>
#include <QString>
#include <stdexcept>

// The application speaks English and French only. The language is chosen once
// from the system locale; there is no setting inside the program.

// The catalogues a loader can be asked for.
enum class Catalogue { Product, Shared };

// "AppLocalizations" or "AppSharedLocalizations".
QString catalogueName(Catalogue catalogue);

// Raised when a catalogue is asked for a language it has no implementation of.
class UnsupportedLocaleError : public std::runtime_error {
public:
    UnsupportedLocaleError(const QLocale& locale, Catalogue catalogue);
    QString localeName() const { return m_localeName; }
    Catalogue catalogue() const { return m_catalogue; }

private:
    QString m_localeName;
    Catalogue m_catalogue;
};

// True when the locale's language is English or French, whatever its region.
bool isSupportedLocale(const QLocale& locale);

// The language code of the implementation a catalogue uses for the locale
// ("en" or "fr"); throws UnsupportedLocaleError for any other language.
QString loadCatalogue(Catalogue catalogue, const QLocale& locale);

// Catalogues are fixed for the life of the process.
constexpr bool shouldReloadCatalogue() {
    return false;
}

// Resolves the system's preferred languages against English then French; the
// first preferred language that matches wins, and English when none does.
QString resolveLanguage(const QLocale& systemLocale);

// Chooses the language for systemLocale, replaces any translators installed
// before with every embedded catalogue of that language (plus Qt's own French
// texts for French), makes that language the default locale and returns its
// code, "en" or "fr".
QString installTranslations(const QLocale& systemLocale);
