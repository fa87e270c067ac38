/*
 * Checks how a failure is judged and shown, and how the strip of visit days is built. A failure
 * gets two separate answers, whether it is a connection error and which type it is, and the type
 * is given even when the first answer is no. The data rows name a failure by number and text, and
 * failure() turns them into an exception of the matching class. The installed language is shared
 * between tests, so those that change it set English again.
 */
#include "domain/l10n/translations.h"
#include "domain/api/errors.h"
#include "domain/status/connection_error.h"
#include "domain/status/visit_frequency_strip.h"
#include "shared/l10n/app_shared_localizations.h"

#include <QTest>
#include <memory>

namespace {

// A failure whose text form is chosen by the test.
class PlainError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The case numbers must stay in step with the Kind enum below. Each Api failure gets status 500,
// and a number without a case ends as a PlainError.
std::exception_ptr failure(int kind, const QString& text) {
    switch (kind) {
    case 0:
        return std::make_exception_ptr(ApiException(500, text));
    case 1:
        return std::make_exception_ptr(TransportError(QNetworkReply::ConnectionRefusedError, text));
    case 2:
        return std::make_exception_ptr(
            TransportError(QNetworkReply::HostNotFoundError, text, QStringLiteral("api.example")));
    case 3:
        return std::make_exception_ptr(TransportError(QNetworkReply::UnknownNetworkError, text));
    default:
        return std::make_exception_ptr(PlainError(text.toStdString()));
    }
}

enum Kind { Api = 0, Refused = 1, HostNotFound = 2, OtherTransport = 3, Plain = 4 };

} // namespace

class TestStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classification_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("connection");
        QTest::addColumn<int>("type");
        // The enum values travel as int, which QtTest can store and print without any
        // registration.
        const int noNetwork = int(ConnectionErrorType::noNetwork);
        const int unavailable = int(ConnectionErrorType::serverUnavailable);

        QTest::newRow("refused connection") << int(Refused) << "Connection refused" << true << unavailable;
        QTest::newRow("failed host lookup") << int(HostNotFound) << "Host not found" << true << noNetwork;
        // Any transport failure is one, even with a text naming no known cause.
        QTest::newRow("other transport failure")
            << int(OtherTransport) << "TLS handshake failed" << true << unavailable;
        QTest::newRow("api 500") << int(Api) << "Internal Server Error" << false << unavailable;
        // failure() gives this row status 500 like the other Api rows. What makes it a connection
        // error is the phrase inside its text, in contrast to the row before.
        QTest::newRow("api 404 naming a phrase")
            << int(Api) << "upstream: Connection refused" << true << unavailable;
        QTest::newRow("plain unreachable") << int(Plain) << "Network is unreachable" << true << noNetwork;
        QTest::newRow("plain no route") << int(Plain) << "No route to host" << true << noNetwork;
        QTest::newRow("plain socket exception")
            << int(Plain) << "SocketException: OS Error" << true << unavailable;
        // Phrase matching for the connection test is case sensitive ...
        QTest::newRow("plain lower-case phrase")
            << int(Plain) << "connection refused" << false << unavailable;
        // ... while the kind is found case-insensitively, with two more phrases.
        QTest::newRow("plain getaddrinfo") << int(Plain) << "GetAddrInfo Failed" << false << noNetwork;
        QTest::newRow("plain no address")
            << int(Plain) << "No address associated with hostname" << false << noNetwork;
        // A text without a known phrase falls back to serverUnavailable, so the type alone does
        // not say that the server was at fault.
        QTest::newRow("decoding error")
            << int(Plain) << "Client: missing required key 'name'" << false << unavailable;
    }
    void classification() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, connection);
        QFETCH(int, type);
        const std::exception_ptr error = failure(kind, text);
        QCOMPARE(isConnectionError(error), connection);
        QCOMPARE(int(detectErrorType(error)), type);
        try {
            // Rethrowing gives access to the exception itself, so the overloads that take a
            // reference are held to the same answers as those that take a pointer.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            QCOMPARE(isConnectionError(e), connection);
            QCOMPARE(int(detectErrorType(e)), type);
        }
    }

    void noFailureIsNoConnectionError() {
        QVERIFY(!isConnectionError(std::exception_ptr()));
        // An exception pointer can hold something that is not a std::exception, here an int; this
        // must count as no connection error rather than let the int escape.
        QVERIFY(!isConnectionError(std::make_exception_ptr(42)));
        QVERIFY(failureText(std::exception_ptr()).isEmpty());
    }

    // For a connection error the notice is a fixed translated sentence, and the text "x" does not
    // appear in it. Other failures show their own text after a translated prefix.
    void failedActionNotice_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::newRow("en refused") << "en" << int(Refused) << "x"
                                    << "The server is temporarily unavailable. Please try again.";
        QTest::newRow("fr refused") << "fr" << int(Refused) << "x"
                                    << "Le serveur est temporairement indisponible. Veuillez réessayer.";
        QTest::newRow("en api") << "en" << int(Api) << "Conflict"
                                << "Error: ApiException: 500 - Conflict";
        QTest::newRow("fr api") << "fr" << int(Api) << "Conflict"
                                << "Erreur : ApiException: 500 - Conflict";
        QTest::newRow("en plain") << "en" << int(Plain) << "bad latitude"
                                  << "Error: bad latitude";
    }
    void failedActionNotice() {
        QFETCH(QString, language);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        installTranslations(QLocale(language));
        // The leading :: reaches the free function; without it the name would mean this slot,
        // which has the same name and takes no arguments.
        QCOMPARE(::failedActionNotice(failure(kind, text)), notice);
        installTranslations(QLocale(QStringLiteral("en")));
    }

    // Day 0 is Monday. A chosen day shows a filled circle and another day a hollow one, except at
    // positions 2 and 5, which show the day's letter.
    void weekStrip_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("en M W F") << "en" << QList<int>{0, 2, 4}
                                  << QStringList{"●", "○", "W", "○", "●", "S", "○"}
                                  << QList<int>{1, 0, 1, 0, 1, 0, 0};
        // The days are given out of order and must yield the same strip as 0, 2, 4; only the
        // letter at position 2 changes with the language.
        QTest::newRow("fr M W F") << "fr" << QList<int>{4, 0, 2}
                                  << QStringList{"●", "○", "M", "○", "●", "S", "○"}
                                  << QList<int>{1, 0, 1, 0, 1, 0, 0};
        // Saturday is chosen but still shows its letter, so for positions 2 and 5 the choice is
        // visible only in the selected flag.
        QTest::newRow("en weekend") << "en" << QList<int>{5, 6}
                                    << QStringList{"○", "○", "W", "○", "○", "S", "●"}
                                    << QList<int>{0, 0, 0, 0, 0, 1, 1};
        // With no day chosen the strip is empty, not seven hollow circles.
        QTest::newRow("no day") << "en" << QList<int>{} << QStringList{} << QList<int>{};
    }
    void weekStrip() {
        QFETCH(QString, language);
        QFETCH(QList<int>, days);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, selected);
        installTranslations(QLocale(language));
        // The letters depend on the installed language, so they are fetched before English is set
        // again.
        const QList<VisitStripDay> strip = visitStripDays(days, AppSharedLocalizations::dayLetters());
        installTranslations(QLocale(QStringLiteral("en")));
        QCOMPARE(strip.size(), texts.size());
        for (int i = 0; i < strip.size(); ++i) {
            QCOMPARE(strip.at(i).text, texts.at(i));
            QCOMPARE(int(strip.at(i).selected), selected.at(i));
            // Positions 2 and 5 are landmarks whether chosen or not.
            QCOMPARE(strip.at(i).landmark, i == 2 || i == 5);
        }
    }
};

QTEST_GUILESS_MAIN(TestStatus)
#include "test_status.moc"
