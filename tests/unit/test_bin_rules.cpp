/*
 * Exercises when a binned item may be purged for good, which devices hold it back, and the texts
 * shown around both. Apart from the purge gate, the tests are table-driven: a _data slot fills the
 * rows and Qt Test runs the slot of the same name once per row, so a new case is a new row. Small
 * helpers build items and devices as plain values, which go straight to the rule and text
 * functions. Two things outlive a single row: the clock, pinned by one test and reset in
 * cleanup(), and the installed language, which the translated text tests set for themselves.
 */
#include "domain/bin/bin_display.h"
#include "domain/bin/bin_rules.h"
#include "domain/bin/bin_texts.h"
#include "domain/l10n/translations.h"
#include "shared/utils/clock.h"

#include <QtTest>

namespace {

// Id and name are fixed, since the cases vary the other three fields; a test that needs another
// name overwrites it on the result.
BinItem binned(bool synced, const QString& deletedAt = QStringLiteral("2026-03-05T14:03:00Z"),
               int references = 0) {
    BinItem item;
    item.id = QStringLiteral("zone-nord");
    item.name = QStringLiteral("Nord");
    item.deletedAt = deletedAt;
    item.allDevicesSynced = synced;
    item.activeReferenceCount = references;
    return item;
}

SyncStatusEntry device(const QString& id, const QString& name, const QString& lastSync) {
    SyncStatusEntry entry;
    entry.employeeId = id;
    entry.employeeName = name;
    entry.lastSyncAt = lastSync;
    return entry;
}

QStringList ids(const QList<SyncStatusEntry>& entries) {
    QStringList result;
    for (const SyncStatusEntry& e : entries)
        result << e.employeeId;
    return result;
}

} // namespace

class TestBinRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so the time pinned by
    // deviceLines() cannot reach a later test, even when a comparison fails and returns early.
    void cleanup() { Clock::reset(); }

    void purgeGate() {
        // The JSON has no synced flag and the item can still be purged, so a missing flag reads as
        // nothing holding it back; an explicit false closes the gate.
        QVERIFY(canPurge(BinItem::fromJson(
            QJsonObject{{"id", "z"}, {"name", "Z"}, {"deletedAt", "2026-03-05T14:03:00Z"}})));
        // No device listed as blocking does not open the gate: the server's flag decides.
        const BinItem held = binned(false);
        QVERIFY(!canPurge(held));
        QVERIFY(blockingDevices(held, {}).isEmpty());
    }

    void blocking_data() {
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("deletedAt");
        QTest::addColumn<QStringList>("blocking");
        const QString deleted = QStringLiteral("2026-03-05T14:03:00Z");
        // Expected ids stand in the order of the status list, not in order of time.
        QTest::newRow("held back") << false << deleted << QStringList{"early", "unreadable", "offset-early"};
        // 15:03:00 at +01:00 is 14:03:00Z, so the outcome equals that of the row above: instants
        // are compared, not strings.
        QTest::newRow("same instant, other offset and microseconds")
            << false << QStringLiteral("2026-03-05T15:03:00.000000+01:00")
            << QStringList{"early", "unreadable", "offset-early"};
        // The flag wins over the times: the devices that block above are ignored once the item is
        // marked synced.
        QTest::newRow("all synced") << true << deleted << QStringList{};
        // Without a readable deletion time there is nothing to compare with, so no device is named
        // although the item is not synced.
        QTest::newRow("deletion unreadable") << false << QStringLiteral("yesterday") << QStringList{};
    }
    void blocking() {
        QFETCH(bool, synced);
        QFETCH(QString, deletedAt);
        QFETCH(QStringList, blocking);
        // A sync at the very second of the deletion does not block, one second earlier does. An
        // unreadable sync time counts as not synced. "later" also shows that a space in place of
        // the T is read, as an unreadable time would put it on the list.
        const QList<SyncStatusEntry> status{
            device("equal", "", "2026-03-05T14:03:00Z"),
            device("early", "", "2026-03-05T14:02:59Z"),
            device("unreadable", "", "not a date"),
            device("later", "", "2026-03-05 14:03:01Z"),
            // 14:59:59.5 at +01:00 is half a second before the deletion.
            device("offset-early", "", "2026-03-05T15:02:59.500+01:00"),
        };
        QCOMPARE(ids(blockingDevices(binned(synced, deletedAt), status)), blocking);
    }

    void deviceLines_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lastSync");
        QTest::addColumn<QString>("line");
        // Whole days back from the pinned noon of 5 March, rounded down: 2 March 09:00 is 3 days
        // and 3 hours ago.
        QTest::newRow("three days and a bit") << "Marie"
                                              << "2026-03-02T09:00:00Z"
                                              << "Marie : 3 j";
        // 23:59:59 ago, one second short of a full day.
        QTest::newRow("just under a day") << "Marie"
                                          << "2026-03-04T12:00:01Z"
                                          << "Marie : 0 j";
        // Exactly ten days: five to the end of a 28-day February and five in March.
        QTest::newRow("id stands in for empty name") << ""
                                                     << "2026-02-23T12:00:00Z"
                                                     << "emp-7 : 10 j";
        QTest::newRow("unreadable time") << "Marie"
                                         << "never"
                                         << "Marie";
    }
    void deviceLines() {
        QFETCH(QString, name);
        QFETCH(QString, lastSync);
        QFETCH(QString, line);
        // The day count depends on the current time, so the clock is pinned before the line is
        // built.
        Clock::fix(QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC));
        QCOMPARE(deviceLine(device("emp-7", name, lastSync)), line);
    }

    void purgeWarning_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("references");
        QTest::addColumn<QString>("text");
        QTest::newRow("en none") << "en" << 0 << "This action is irreversible. Are you sure?";
        QTest::newRow("fr none") << "fr" << 0 << "Cette action est irréversible. Êtes-vous sûr ?";
        QTest::newRow("en refs") << "en" << 3
                                 << "3 items still reference this entity. Permanent deletion will remove "
                                    "these links. This action is "
                                    "irreversible.";
        QTest::newRow("fr refs")
            << "fr" << 1
            << "1 éléments référencent encore cette entité. La suppression définitive retirera "
               "ces liens. Cette action est irréversible.";
    }
    void purgeWarning() {
        QFETCH(QString, language);
        QFETCH(int, references);
        QFETCH(QString, text);
        installTranslations(QLocale(language));
        // The deletion time "x" and the false flag are fillers; only the language and the
        // reference count vary between the rows.
        QCOMPARE(purgeWarningText(binned(false, QStringLiteral("x"), references)), text);
    }

    // The purge confirmation names what goes for good on a line of its own,
    // above the warning.
    void purgeConfirmation_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<int>("references");
        QTest::addColumn<QString>("text");
        QTest::newRow("en, a zone") << "en" << "" << 0
                                    << "\"Bar & Café\"\n\nThis action is irreversible. Are you sure?";
        // A parent name follows in brackets, and an empty one leaves no brackets behind. The
        // ampersand comes through as typed.
        QTest::newRow("fr, a client's site still referenced")
            << "fr" << "Hôtel Bleu" << 2
            << "\"Bar & Café\" (Hôtel Bleu)\n\n2 éléments référencent encore cette entité. La suppression "
               "définitive retirera ces liens. Cette action est irréversible.";
    }
    void purgeConfirmation() {
        QFETCH(QString, language);
        QFETCH(QString, parentName);
        QFETCH(int, references);
        QFETCH(QString, text);
        // Must run before the text is built. cleanup() does not restore the language, so each row
        // installs its own.
        installTranslations(QLocale(language));
        BinItem item = binned(true, QStringLiteral("x"), references);
        item.name = QStringLiteral("Bar & Café");
        item.parentName = parentName;
        QCOMPARE(purgeConfirmationText(item), text);
    }

    // The card's deletion line in both interface languages. Its date keeps
    // one form in both ("Dec 10, 2026 09:05", the product's fixed form), in
    // local time; an unreadable time is shown as received.
    void deletedOnLine_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("deletedAt");
        QTest::addColumn<QString>("line");
        // The stamps carry no offset, so the expected hour is the one written in the input,
        // whatever zone the tests run in.
        QTest::newRow("en") << "en" << "2026-12-10T09:05:00" << "Deleted on Dec 10, 2026 09:05";
        QTest::newRow("fr") << "fr" << "2026-12-10T09:05:00" << "Supprimé le Dec 10, 2026 09:05";
        QTest::newRow("fr, one-digit day, space separator") << "fr" << "2026-03-05 14:03:00"
                                                            << "Supprimé le Mar 5, 2026 14:03";
        QTest::newRow("en, unreadable") << "en" << "yesterday" << "Deleted on yesterday";
        QTest::newRow("fr, unreadable") << "fr" << "hier" << "Supprimé le hier";
    }
    void deletedOnLine() {
        QFETCH(QString, language);
        QFETCH(QString, deletedAt);
        QFETCH(QString, line);
        installTranslations(QLocale(language));
        // formatDeletedAt() gives the fixed date form or passes an unreadable stamp through;
        // deletedOn() then puts the translated words around it.
        QCOMPARE(BinTexts::deletedOn(formatDeletedAt(deletedAt)), line);
    }
};

QTEST_GUILESS_MAIN(TestBinRules)
#include "test_bin_rules.moc"
