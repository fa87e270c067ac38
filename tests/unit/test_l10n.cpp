/*
 * Checks that the installed language follows the locale, that sample texts read correctly in
 * English and French, and that a single catalogue loads or is refused. A last test runs lupdate
 * over the sources, reads its result and the committed catalogues with the same parser, and
 * compares them by message key. The installed translations are state shared by the whole process,
 * so the language is set back to English after each test.
 */
#include "domain/l10n/app_localizations.h"
#include "domain/l10n/translations.h"
#include "shared/l10n/app_shared_localizations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message of a catalogue. Context, source and comment together identify it, because the same
// source text may be translated differently in another context.
struct TsEntry {
    QString context;
    QString source;
    QString comment;
    // Stays false for a message without a translation element, so that one counts as missing.
    bool finished = false;
    bool numerus = false; // a plural: English needs its own forms too
    // The separator is a control character not expected in texts, so that the parts cannot run
    // into each other: ab with c and a with bc give different keys.
    QString key() const { return context + QLatin1Char('\x1f') + source + QLatin1Char('\x1f') + comment; }
    QString describe() const {
        return QStringLiteral("%1: \"%2\"%3")
            .arg(context, source, comment.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(comment));
    }
};

// Reads every message of a Linguist file. A message counts as finished when
// it carries a translation (every numerus form, for plurals) that is neither
// empty nor marked unfinished, vanished or obsolete.
QList<TsEntry> readTs(const QString& path, QString* error) {
    // The error is written on failure and never cleared, so a caller can pass one string through
    // several files and look at it afterwards; a later error replaces an earlier one. Entries read
    // before a fault are still returned.
    QList<TsEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry current;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            // The context name comes once, ahead of its messages, and is kept for all of them
            // until the next one.
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                inMessage = true;
                // Starting from a fresh entry keeps the comment or the finished flag of the
                // message before from leaking into this one.
                current = TsEntry{context,
                                  {},
                                  {},
                                  false,
                                  xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
            } else if (inMessage && name == QLatin1String("source")) {
                current.source = xml.readElementText();
            } else if (inMessage && name == QLatin1String("comment")) {
                current.comment = xml.readElementText();
            } else if (inMessage && name == QLatin1String("translation")) {
                // The attributes belong to the start tag the reader stands on, so they must be
                // read before it moves on.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                bool allFormsFilled = true;
                bool anyForm = false;
                QString plain;
                // Reads up to the closing translation tag. The check for the end stops the loop on
                // a cut-off or faulty file, where that tag never comes.
                while (!(xml.isEndElement() && xml.name() == QLatin1String("translation")) && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                        anyForm = true;
                        // Reading the element's text also consumes it, so the text of a plural
                        // form does not end up in the plain text.
                        if (xml.readElementText().trimmed().isEmpty()) {
                            allFormsFilled = false;
                        }
                    } else if (xml.isCharacters()) {
                        plain += xml.text();
                    }
                }
                // With plural forms the plain text is no guide, since it holds just the white
                // space between them; then each form must be filled. Two forms with one left blank
                // make the message unfinished.
                const bool filled = anyForm ? allFormsFilled : !plain.trimmed().isEmpty();
                // The attribute is there only for messages that are not in force, such as
                // unfinished ones, so any value rules the message out.
                current.finished = filled && type.isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // The entry is stored at the closing tag, when source, comment and translation have
            // all been seen.
            inMessage = false;
            entries.append(current);
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("%1: %2").arg(path, xml.errorString());
    }
    return entries;
}

// Prefers the tool of the Qt in use and otherwise names a fixed path without checking it, so the
// caller must test that the file exists.
QString lupdatePath() {
    const QString fromQt =
        QDir(QLibraryInfo::path(QLibraryInfo::BinariesPath)).filePath(QStringLiteral("lupdate"));
    if (QFile::exists(fromQt)) {
        return fromQt;
    }
    return QStringLiteral("/usr/lib/qt6/bin/lupdate");
}

} // namespace

class TestL10n : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each row as well as after each plain test, so a row cannot pass on
    // the strength of the language left by the one before.
    void cleanup() { installTranslations(QLocale(QLocale::English)); }

    void languageFollowsSystemLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("qtCancel");

        QTest::newRow("english") << "en_US"
                                 << "en"
                                 << "Cancel"
                                 << "Cancel";
        QTest::newRow("french") << "fr_FR"
                                << "fr"
                                << "Annuler"
                                << "Annuler";
        QTest::newRow("french canada") << "fr_CA"
                                       << "fr"
                                       << "Annuler"
                                       << "Annuler";
        // Without a catalogue for the language, both the application's texts and Qt's own must be
        // English, not a mix of the two.
        QTest::newRow("german falls back to english") << "de_DE"
                                                      << "en"
                                                      << "Cancel"
                                                      << "Cancel";
        QTest::newRow("japanese falls back to english") << "ja_JP"
                                                        << "en"
                                                        << "Cancel"
                                                        << "Cancel";
        QTest::newRow("C locale") << "C"
                                  << "en"
                                  << "Cancel"
                                  << "Cancel";
    }

    void languageFollowsSystemLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        QFETCH(QString, qtCancel);

        // Start from the other language, so a translator left behind shows up.
        installTranslations(QLocale(language == QLatin1String("fr") ? QLocale::English : QLocale::French));

        // The return value is the language actually installed, which for de_DE is en and not the
        // one asked for.
        QCOMPARE(installTranslations(QLocale(locale)), language);
        QCOMPARE(AppSharedLocalizations::cancel(), cancel);
        // Qt's own texts follow the same language and no other.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
        // The default locale has to change too, or numbers and dates would follow another language
        // than the texts.
        QCOMPARE(QLocale().language(), language == QLatin1String("fr") ? QLocale::French : QLocale::English);
    }

    // The texts are produced here, while the rows are being built, and not in the test. Each row
    // therefore holds a finished string, and the English reset between rows has no effect on it.
    void texts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        struct Row {
            const char* name;
            // A function and not a string, because the text must be fetched anew after each change
            // of language.
            std::function<QString()> text;
            QString english;
            QString french;
        };
        const QList<Row> rows = {
            {"times per week", [] { return AppSharedLocalizations::visitFrequencyTimesPerWeek(3); },
             QStringLiteral("3×/wk"), QStringLiteral("3×/sem")},
            {"twice a day", [] { return AppSharedLocalizations::twiceADay(); }, QStringLiteral("2×/day"),
             QStringLiteral("2×/jour")},
            {"error generic",
             [] { return AppLocalizations::errorGeneric(QStringLiteral("ApiException: 500 - x")); },
             QStringLiteral("Error: ApiException: 500 - x"),
             QStringLiteral("Erreur : ApiException: 500 - x")},
            {"error word", [] { return AppSharedLocalizations::error(); }, QStringLiteral("Error"),
             QStringLiteral("Erreur")},
            {"server unavailable", [] { return AppLocalizations::serverUnavailable(); },
             QStringLiteral("The server is temporarily unavailable. Please try again."),
             QStringLiteral("Le serveur est temporairement indisponible. Veuillez réessayer.")},
            {"day letters", [] { return AppSharedLocalizations::dayLetters().join(QLatin1Char(',')); },
             QStringLiteral("M,Tu,W,Th,F,Sa,Su"), QStringLiteral("L,Ma,Me,J,V,S,D")},
            {"weekday names", [] { return AppLocalizations::weekdayNames().join(QLatin1Char(',')); },
             QStringLiteral("Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday"),
             QStringLiteral("Lundi,Mardi,Mercredi,Jeudi,Vendredi,Samedi,Dimanche")},
            // Same source word in two catalogues, and two sources with one French word.
            {"show menu in both catalogues",
             []() -> QString {
                 return AppSharedLocalizations::showMenu() + QLatin1Char('|') + AppLocalizations::showMenu();
             },
             QStringLiteral("Show menu|Show menu"), QStringLiteral("Afficher le menu|Afficher le menu")},
            {"edit and update",
             []() -> QString {
                 return AppLocalizations::edit() + QLatin1Char('|') + AppLocalizations::update();
             },
             QStringLiteral("Edit|Update"), QStringLiteral("Modifier|Modifier")},
        };
        // Each entry gives two rows, its name with en and with fr at the end. The French one uses
        // the Canadian locale, so it also shows that the territory does not matter.
        for (const Row& row : rows) {
            installTranslations(QLocale(QLocale::English));
            QTest::addRow("%s en", row.name) << "en" << row.text() << row.english;
            installTranslations(QLocale(QLocale::French, QLocale::Canada));
            QTest::addRow("%s fr", row.name) << "fr" << row.text() << row.french;
        }
    }

    void texts() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // For refused locales the language column is filled in but not compared.
    void loader_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("language");

        QTest::newRow("en") << "en" << true << "en";
        QTest::newRow("en_GB") << "en_GB" << true << "en";
        QTest::newRow("fr_BE") << "fr_BE" << true << "fr";
        QTest::newRow("de") << "de_DE" << false << "";
        QTest::newRow("es") << "es_ES" << false << "";
    }

    // Loading one catalogue is stricter than installing: German falls back to English there, but
    // here it must throw. Both catalogues are tried for each locale.
    void loader() {
        QFETCH(QString, locale);
        QFETCH(bool, supported);
        QFETCH(QString, language);

        QCOMPARE(isSupportedLocale(QLocale(locale)), supported);
        for (Catalogue catalogue : {Catalogue::Product, Catalogue::Shared}) {
            if (supported) {
                QCOMPARE(loadCatalogue(catalogue, QLocale(locale)), language);
                continue;
            }
            try {
                // Normal return is the failure in this branch, so the QFAIL after it is reached
                // only if nothing was thrown.
                loadCatalogue(catalogue, QLocale(locale));
                QFAIL("an unsupported locale must be refused");
            } catch (const UnsupportedLocaleError& error) {
                const QString message = QString::fromUtf8(error.what());
                // The message must name both the locale and the catalogue, so that a refusal can
                // be traced to its cause.
                QVERIFY2(message.contains(QLocale(locale).name()), qPrintable(message));
                QVERIFY2(message.contains(catalogueName(catalogue)), qPrintable(message));
            }
        }
        QVERIFY(!shouldReloadCatalogue());
    }

    // Every text the sources mark for translation must have a finished French
    // translation in one of the committed catalogues, and every plural its
    // English forms.
    void everyTextHasAFrenchTranslation() {
        // A missing source folder fails the test, while a missing lupdate only skips it further
        // down, as the tool need not be installed on each machine.
        const QString sourceDir = qEnvironmentVariable("TAVO_SOURCE_DIR");
        QVERIFY2(!sourceDir.isEmpty(), "TAVO_SOURCE_DIR is not set");
        const QString lupdate = lupdatePath();
        if (!QFile::exists(lupdate)) {
            QSKIP("lupdate is not installed");
        }

        // The extraction goes to a temporary folder that is removed with this object, so the
        // committed catalogues are not touched.
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString extracted = temp.filePath(QStringLiteral("extracted_fr.ts"));
        const QString srcDir = QDir(sourceDir).filePath(QStringLiteral("src"));
        QProcess process;
        // With both channels merged, the output shown when lupdate fails includes its error
        // stream.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                                QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-I"),
                                srcDir, srcDir, QStringLiteral("-ts"), extracted});
        // Waits two minutes at most. The call also returns false when the process could not be
        // started.
        QVERIFY2(process.waitForFinished(120000), "lupdate did not finish");
        QVERIFY2(process.exitCode() == 0, process.readAll().constData());

        QString error;
        const QList<TsEntry> wanted = readTs(extracted, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Without this check an empty extraction would leave the loop below nothing to test, and
        // the test would pass.
        QVERIFY2(!wanted.isEmpty(), "lupdate found no translatable text");

        const QDir catalogues(QDir(sourceDir).filePath(QStringLiteral("translations")));
        const QSet<QString> french = finishedIn(catalogues, QStringLiteral("*_fr.ts"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QSet<QString> english = finishedIn(catalogues, QStringLiteral("*_en.ts"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Without English forms, a plural reads "1 machines" in English.
        QStringList missing;
        // French must be finished for each text, but English only for plurals, since an ordinary
        // source text is already English. A plural absent from both sets is listed twice.
        for (const TsEntry& entry : wanted) {
            if (!french.contains(entry.key()))
                missing.append(QStringLiteral("French: ") + entry.describe());
            if (entry.numerus && !english.contains(entry.key()))
                missing.append(QStringLiteral("English plural forms: ") + entry.describe());
        }
        // One line per text: a long list would be cut short inside the failure message.
        for (const QString& line : std::as_const(missing)) {
            qWarning().noquote() << "missing translation:" << line;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("%1 text(s) without a finished translation in translations/")
                                .arg(missing.size())));
    }

private:
    // Pools the finished keys of all matching files, so it is enough that one catalogue holds the
    // translation. Subfolders are not searched, and the error of any file reaches the caller
    // through the shared string.
    static QSet<QString> finishedIn(const QDir& folder, const QString& pattern, QString* error) {
        QSet<QString> finished;
        QDirIterator files(folder.path(), {pattern}, QDir::Files);
        while (files.hasNext()) {
            for (const TsEntry& entry : readTs(files.next(), error)) {
                if (entry.finished)
                    finished.insert(entry.key());
            }
        }
        return finished;
    }
};

QTEST_GUILESS_MAIN(TestL10n)
#include "test_l10n.moc"
