/*
 * Checks the pairing screen's display helpers and the decoding of the two pairing replies. The
 * first half compares plain functions with tables of expected text: code grouping, countdown,
 * remaining seconds, and state messages in English and French. The second half feeds JSON to
 * PairingStartResult and PairingClaimResult, where bad input must raise PairingFormatError and the
 * error text must not reveal the API key. Apart from the installed translations, the tests share
 * no state.
 */
#include "domain/auth/pairing_display.h"
#include "domain/l10n/translations.h"
#include "shared/auth/pairing_exception.h"
#include "shared/auth/pairing_results.h"

#include <QJsonObject>
#include <QtTest>

class TestPairingDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codeFormatting_data();
    void codeFormatting();
    void countdown_data();
    void countdown();
    void remaining_data();
    void remaining();
    void stateMessages_data();
    void stateMessages();
    void stateNames();
    void startResultDecoding_data();
    void startResultDecoding();
    void claimResultRequiresEveryMember_data();
    void claimResultRequiresEveryMember();
};

void TestPairingDisplay::codeFormatting_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("six") << "ABC123"
                         << "ABC 123";
    // Only the six-character code is split into two groups of three; the five- and eight-character
    // codes come back unchanged.
    QTest::newRow("five") << "ABC12"
                          << "ABC12";
    QTest::newRow("eight") << "ABCD1234"
                           << "ABCD1234";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPairingDisplay::codeFormatting() {
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(formatPairingCode(code), shown);
}

void TestPairingDisplay::countdown_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("urgent");
    // 299 s is 4 min 59 s. Minutes are not padded, seconds are padded to two digits.
    QTest::newRow("4:59") << 299 << "4:59" << false;
    QTest::newRow("ten minutes") << 600 << "10:00" << false;
    QTest::newRow("one minute") << 60 << "1:00" << false;
    // The boundary: 30 s is not yet urgent, 29 s is.
    QTest::newRow("30 s still grey") << 30 << "0:30" << false;
    QTest::newRow("29 s red") << 29 << "0:29" << true;
    QTest::newRow("single digit") << 5 << "0:05" << true;
    QTest::newRow("expired") << 0 << "0:00" << true;
}

void TestPairingDisplay::countdown() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QFETCH(bool, urgent);
    QCOMPARE(pairingCountdown(seconds), text);
    QCOMPARE(countdownTone(seconds) == CountdownTone::urgent, urgent);
}

void TestPairingDisplay::remaining_data() {
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<int>("seconds");
    // now is 2030-01-01T10:00:00Z
    QTest::newRow("truncated") << "2030-01-01T10:04:59.900Z" << 299;
    // 11:00:30 at +01:00 is 10:00:30 UTC, 30 s after now, so offsets must be applied before
    // subtracting.
    QTest::newRow("other offset") << "2030-01-01T11:00:30+01:00" << 30;
    // A minute too late gives 0, not -60.
    QTest::newRow("past") << "2030-01-01T09:59:00Z" << 0;
    // Fractions are dropped, not rounded: 0.5 s left shows as 0, just as 299.9 s shows as 299.
    QTest::newRow("less than a second") << "2030-01-01T10:00:00.500Z" << 0;
}

void TestPairingDisplay::remaining() {
    QFETCH(QString, expiry);
    QFETCH(int, seconds);
    const QDateTime now = QDateTime::fromString(QStringLiteral("2030-01-01T10:00:00Z"), Qt::ISODate);
    QCOMPARE(remainingSeconds(parseIsoInstant(expiry), now), seconds);
    // An invalid expiry counts as already expired.
    QCOMPARE(remainingSeconds(QDateTime(), now), 0);
}

void TestPairingDisplay::stateMessages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<PairingState>("state");
    QTest::addColumn<QString>("message");
    // One line per state, turned into an English and a French data row by the loop below.
    const struct {
        PairingState state;
        const char* en;
        const char* fr;
    } rows[] = {
        {PairingState::idle, "Starting activation...", "Activation en cours..."},
        {PairingState::starting, "Starting activation...", "Activation en cours..."},
        {PairingState::claiming, "Retrieving credentials...", "Récupération des identifiants..."},
        {PairingState::completed, "Activation successful!", "Activation réussie !"},
        {PairingState::rejected, "Activation rejected by administrator.",
         "Activation refusée par l'administrateur."},
        {PairingState::expired, "Activation code expired.", "Code d'activation expiré."},
        {PairingState::error, "", ""},
    };
    // Row names use the state's name, so a failure tells both language and state. The texts go
    // through fromUtf8 because the French ones hold accents.
    for (const auto& row : rows) {
        QTest::addRow("en %s", qPrintable(pairingStateName(row.state)))
            << "en" << row.state << QString::fromUtf8(row.en);
        QTest::addRow("fr %s", qPrintable(pairingStateName(row.state)))
            << "fr" << row.state << QString::fromUtf8(row.fr);
    }
}

void TestPairingDisplay::stateMessages() {
    QFETCH(QString, language);
    QFETCH(PairingState, state);
    QFETCH(QString, message);
    // Installed again for each row, because the rows alternate between English and French and the
    // message is looked up in the current language.
    installTranslations(QLocale(language));
    QCOMPARE(pairingStateMessage(state), message);
}

void TestPairingDisplay::stateNames() {
    // Listed in the enum's numeric order: the loop casts the index to PairingState, so reordering
    // or inserting an enumerator breaks this test.
    const QStringList names{"idle",      "starting", "waitingApproval", "claiming",
                            "completed", "rejected", "expired",         "error"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(pairingStateName(static_cast<PairingState>(i)), "PairingState." + names[i]);
}

void TestPairingDisplay::startResultDecoding_data() {
    QTest::addColumn<QString>("expiresAt");
    QTest::addColumn<QString>("utc"); // empty: a decoding failure
    QTest::newRow("Z") << "2030-01-01T10:05:00Z"
                       << "2030-01-01T10:05:00.000Z";
    QTest::newRow("offset") << "2030-01-01T12:05:00+02:00"
                            << "2030-01-01T10:05:00.000Z";
    // Digits beyond milliseconds are cut: .123456 becomes .123.
    QTest::newRow("microseconds") << "2030-01-01T10:05:00.123456Z"
                                  << "2030-01-01T10:05:00.123Z";
    QTest::newRow("not a date") << "soon"
                                << "";
}

void TestPairingDisplay::startResultDecoding() {
    QFETCH(QString, expiresAt);
    QFETCH(QString, utc);
    const QJsonObject json{
        {"session_id", "s1"}, {"pairing_code", "ABC123"}, {"claim_token", "t"}, {"expires_at", expiresAt}};
    // The failure row ends here, since there is no result to compare.
    if (utc.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(PairingFormatError, PairingStartResult::fromJson(json));
        return;
    }
    const PairingStartResult result = PairingStartResult::fromJson(json);
    QCOMPARE(result.sessionId, QStringLiteral("s1"));
    QCOMPARE(result.pairingCode, QStringLiteral("ABC123"));
    QCOMPARE(result.claimToken, QStringLiteral("t"));
    // Compared in UTC, so 12:05 at +02:00 and 10:05Z give the same text.
    QCOMPARE(result.expiresAt.toUTC().toString(Qt::ISODateWithMs), utc);
}

void TestPairingDisplay::claimResultRequiresEveryMember_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // undefined: removed
    // Three rows for each of five keys: absent, null and of the wrong type. Null is no substitute
    // for a missing string.
    for (const char* key : {"employee_id", "employee_name", "api_key", "app_slug", "company_id"}) {
        QTest::addRow("%s missing", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Undefined);
        QTest::addRow("%s null", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Null);
        QTest::addRow("%s number", key) << QString::fromLatin1(key) << QJsonValue(7);
    }
}

void TestPairingDisplay::claimResultRequiresEveryMember() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject json{{"employee_id", "e"},
                     {"employee_name", "n"},
                     {"api_key", "k-secret"},
                     {"app_slug", "tavo-plin"},
                     {"company_id", "c"}};
    // The untouched object must decode first; otherwise the failure below could come from the
    // fixture and not from the altered member.
    QCOMPARE(PairingClaimResult::fromJson(json).apiKey, QStringLiteral("k-secret"));
    // An undefined value stands for removal; null and the number replace the valid string.
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    try {
        PairingClaimResult::fromJson(json);
        // QFAIL returns from the test function, so reaching this line fails the row. An exception
        // of another type is not caught here and fails it as well.
        QFAIL("decoded without a required member");
    } catch (const PairingFormatError& error) {
        const QString text = QString::fromUtf8(error.what());
        // The message must name the offending key, or a bad reply could not be diagnosed.
        QVERIFY2(text.contains(key), qPrintable(text));
        // The message may name api_key but must not quote its value, since error texts can end up
        // in logs. This also holds when another member is the broken one.
        QVERIFY(!text.contains(QLatin1String("k-secret")));
    }
}

QTEST_GUILESS_MAIN(TestPairingDisplay)
#include "test_pairing_display.moc"
