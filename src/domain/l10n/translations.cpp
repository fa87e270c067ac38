/*
 * Chooses between English and French from the system's preferred languages and installs the
 * matching translators. installTranslations drives the rest: it resolves the language, takes out
 * the translators of its previous call, loads the new ones and sets the default locale to match.
 * The translators live in a static list here, because Qt keeps only plain pointers to them.
 */
#include "domain/l10n/translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {

// Translators currently installed by installTranslations(), so the next call
// can take them out again.
std::vector<std::unique_ptr<QTranslator>>& installedTranslators() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

void removeInstalledTranslators() {
    // Qt must let go of each translator before clear() destroys it.
    for (auto& translator : installedTranslators()) {
        QCoreApplication::removeTranslator(translator.get());
    }
    installedTranslators().clear();
}

bool installFile(const QString& path) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path)) {
        qWarning() << "[L10n] cannot load translation" << path;
        return false;
    }
    // A catalogue with nothing to say in this language (no plural forms in
    // English, say) is not worth a translator.
    if (translator->isEmpty()) {
        return false;
    }
    if (!QCoreApplication::installTranslator(translator.get())) {
        qWarning() << "[L10n] cannot install translation" << path;
        return false;
    }
    // Kept only once installed; on the earlier returns the translator is destroyed. Moving the
    // unique_ptr leaves the object at the address Qt was given.
    installedTranslators().push_back(std::move(translator));
    return true;
}

} // namespace

QString catalogueName(Catalogue catalogue) {
    switch (catalogue) {
    case Catalogue::Product:
        return QStringLiteral("AppLocalizations");
    case Catalogue::Shared:
        return QStringLiteral("AppSharedLocalizations");
    }
    return {};
}

// For German and the product catalogue the text begins: Unable to load AppLocalizations for locale
// "de_DE".
UnsupportedLocaleError::UnsupportedLocaleError(const QLocale& locale, Catalogue catalogue)
    : std::runtime_error(
          QStringLiteral("Unable to load %1 for locale \"%2\": only \"en\" and \"fr\" are supported")
              .arg(catalogueName(catalogue), locale.name())
              .toStdString()),
      m_localeName(locale.name()), m_catalogue(catalogue) {}

bool isSupportedLocale(const QLocale& locale) {
    // QLocale has already mapped deprecated language codes to current ones.
    return locale.language() == QLocale::English || locale.language() == QLocale::French;
}

// Reads no file: it only maps the locale to the language code used in the catalogue file names.
// The region is ignored, so fr_CA gives fr.
QString loadCatalogue(Catalogue catalogue, const QLocale& locale) {
    if (locale.language() == QLocale::English) {
        return QStringLiteral("en");
    }
    if (locale.language() == QLocale::French) {
        return QStringLiteral("fr");
    }
    throw UnsupportedLocaleError(locale, catalogue);
}

QString resolveLanguage(const QLocale& systemLocale) {
    QStringList preferred = systemLocale.uiLanguages();
    if (preferred.isEmpty()) {
        preferred.append(systemLocale.name());
    }
    // The first supported entry in the user's order wins: de-DE, fr-FR, en-US gives fr. The
    // support test keeps loadCatalogue from throwing here.
    for (const QString& name : preferred) {
        const QLocale candidate(name);
        if (isSupportedLocale(candidate)) {
            return loadCatalogue(Catalogue::Product, candidate);
        }
    }
    return QStringLiteral("en");
}

QString installTranslations(const QLocale& systemLocale) {
    const QString language = resolveLanguage(systemLocale);
    removeInstalledTranslators();

    // Qt looks in the most recently installed translator first: Qt's own texts
    // go in first so that the application's catalogues take precedence.
    if (language == QLatin1String("fr")) {
        const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Tested first because installFile would log a warning for a missing file, and the
        // application can run without Qt's own French texts.
        if (QFile::exists(QDir(qtDir).filePath(QStringLiteral("qtbase_fr.qm")))) {
            installFile(QDir(qtDir).filePath(QStringLiteral("qtbase_fr.qm")));
        }
    }
    const QDir embedded(QStringLiteral(":/i18n"));
    // For French this matches names ending in _fr.qm. Sorting by name fixes the order of
    // installing, and so which catalogue wins if two hold the same text.
    const QStringList files =
        embedded.entryList({QStringLiteral("*_%1.qm").arg(language)}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        installFile(embedded.filePath(file));
    }

    // Built from the language alone, so default number and date formats follow the chosen language
    // and not the system's region.
    QLocale::setDefault(QLocale(language == QLatin1String("fr") ? QLocale::French : QLocale::English));
    return language;
}
