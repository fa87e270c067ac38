/*
 * Checks how gaps in a client or machine record become three badges, critical, friction and
 * comfort, each with a count and a translated tooltip. The tests start from a record with nothing
 * missing, take fields away and compare the resulting row. Tooltips are built in the language
 * installed at that moment, so translations must be installed before the badges are computed. The
 * remaining tests cover the gaps between badges and the sorting of serial numbers into real,
 * temporary and duplicate.
 */
#include "domain/clients/completion_rules.h"
#include "domain/l10n/translations.h"
#include "domain/machines/completion_rules.h"

#include <QtTest>

// Lets a Machine travel through a test data column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Machine)

namespace {

// Every field the client badges look at is filled, and the machine counts keep their defaults, so
// a count above zero comes from what a test changes.
Client completeClient() {
    Client c;
    c.clientId = QStringLiteral("client-acme");
    c.name = QStringLiteral("Acme");
    c.address = QStringLiteral("1 rue de Paris");
    c.zoneId = QStringLiteral("zone-nord");
    c.visitId = QStringLiteral("visit-1");
    c.phone = QStringLiteral("0102030405");
    c.email = QStringLiteral("a@acme.fr");
    c.latitude = 48.8;
    c.longitude = 2.3;
    return c;
}

Machine completeMachine(const QString& serial = QStringLiteral("SN-1")) {
    Machine m;
    m.serialNumber = serial;
    m.machineTypeId = QStringLiteral("mt-x");
    m.clientId = QStringLiteral("client-acme");
    m.locationId = QStringLiteral("site:client-acme:hall");
    return m;
}

// One scenario: change edits a complete client, and the rest is the expected result. Tooltips are
// stored as UTF-8 bytes, which is why the loop reads them with fromUtf8.
struct ClientCase {
    const char* name;
    const char* language;
    std::function<void(Client&)> change;
    int critical, friction, comfort;
    const char* criticalTip;
    const char* frictionTip;
    const char* comfortTip;
};

} // namespace

class TestCompletionRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clientBadges() {
        const ClientCase cases[] = {
            {"complete", "en", [](Client&) {}, 0, 0, 0, "", "", ""},
            {"default zone", "en", [](Client& c) { c.zoneId = QStringLiteral("zone-default"); }, 0, 1, 0, "",
             "Zone", ""},
            {"no zone, no GPS, 2 unplaced", "en",
             [](Client& c) {
                 // Only the latitude is removed, yet GPS counts as missing: half a position is one
                 // gap. Friction is then zone 1, GPS 1 and 2 unplaced machines, 4 in total.
                 c.zoneId.reset();
                 c.latitude.reset();
                 c.frictionMachineCount = 2;
             },
             0, 4, 0, "", "Zone, GPS + 2 machines without location", ""},
            {"one critical", "en", [](Client& c) { c.criticalMachineCount = 1; }, 1, 0, 0,
             "1 machine with ID issue", "", ""},
            {"three critical", "en", [](Client& c) { c.criticalMachineCount = 3; }, 3, 0, 0,
             "3 machines with ID issues", "", ""},
            {"only unplaced machine", "en", [](Client& c) { c.frictionMachineCount = 1; }, 0, 1, 0, "",
             "1 machine without location", ""},
            {"empty strings count as missing", "en",
             [](Client& c) {
                 // An empty id or phone counts as missing even though a value is set, and so does
                 // the placeholder visit "0xDefault", just as "zone-default" does for the zone.
                 c.zoneId = QString();
                 c.visitId = QStringLiteral("0xDefault");
                 c.phone = QString();
                 c.email.reset();
             },
             0, 2, 2, "", "Zone, Visit Frequency", "Phone, Email"},
            {"fr everything missing", "fr",
             [](Client& c) {
                 // Name and address are empty here too, but neither adds to a count: critical
                 // stays at the 2 machines, friction is three fields plus 1 machine, comfort is
                 // phone and e-mail.
                 c = Client{};
                 c.criticalMachineCount = 2;
                 c.frictionMachineCount = 1;
             },
             2, 4, 2, "2 machines avec problème d'ID",
             "Zone, Fréquence de visite, GPS + 1 machine sans emplacement", "Téléphone, Email"},
            {"fr one critical, two unplaced", "fr",
             [](Client& c) {
                 // With no field missing, the friction tooltip starts directly with the machines
                 // and has no " + " separator.
                 c.criticalMachineCount = 1;
                 c.frictionMachineCount = 2;
             },
             1, 2, 0, "1 machine avec problème d'ID", "2 machines sans emplacement", ""},
        };
        for (const ClientCase& test : cases) {
            // Has to precede the badge call, since the tooltips come back as finished text and
            // would otherwise be in the previous case's language.
            installTranslations(QLocale(QString::fromLatin1(test.language)));
            Client client = completeClient();
            test.change(client);
            const CompletionRow<LevelBadge> row = clientCompletionBadges(client);
            // All cases share one test function and the first failure ends it, so the case name is
            // passed along to tell which one failed.
            const QByteArray what = test.name;
            QVERIFY2(row.critical.count == test.critical, what);
            QVERIFY2(row.friction.count == test.friction, what);
            QVERIFY2(row.comfort.count == test.comfort, what);
            QCOMPARE(row.critical.tooltip, QString::fromUtf8(test.criticalTip));
            QCOMPARE(row.friction.tooltip, QString::fromUtf8(test.frictionTip));
            QCOMPARE(row.comfort.tooltip, QString::fromUtf8(test.comfortTip));
            // The level belongs to the position in the row and is set even when the count is 0.
            QVERIFY2(row.critical.level == CompletionLevel::critical &&
                         row.friction.level == CompletionLevel::friction &&
                         row.comfort.level == CompletionLevel::comfort,
                     what);
        }
    }

    // The same client is changed step by step, so each block relies on what the earlier ones left
    // behind and the order can't be altered freely.
    void rowLayout() {
        Client client = completeClient();
        QVERIFY(clientCompletionBadges(client).isEmpty());

        // Critical 1, friction 0, comfort 1: a hidden badge takes no gap, so a single gap
        // separates the two that show, and it is the one before comfort.
        client.criticalMachineCount = 1;
        client.phone.reset();
        CompletionRow<LevelBadge> row = clientCompletionBadges(client);
        QVERIFY(!row.isEmpty());
        QVERIFY(!row.gapAfterCritical()); // friction takes no space
        QVERIFY(row.gapBeforeComfort());
        QVERIFY(!row.friction.isShown());

        client.criticalMachineCount = 0;
        client.zoneId.reset();
        row = clientCompletionBadges(client);
        QVERIFY(!row.gapAfterCritical());
        QVERIFY(row.gapBeforeComfort());

        // Comfort is now empty while the missing zone keeps friction at 1. With nothing to its
        // right, friction needs no gap after it.
        client.phone = QStringLiteral("1");
        client.email = QStringLiteral("e");
        QVERIFY(!clientCompletionBadges(client).gapBeforeComfort());

        // The zone is still missing from the earlier step, so friction shows and critical needs a
        // gap next to it.
        client.criticalMachineCount = 2;
        QVERIFY(clientCompletionBadges(client).gapAfterCritical());
    }

    // A serial starting with "uid:" in lower case is temporary; otherwise a colon marks a
    // duplicate, so "UID:1" and "x-uid:1" both land there. An empty serial is no issue. The enum
    // travels as int, which spares it a metatype declaration.
    void serialIssues_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("issue");
        QTest::newRow("real") << "SN-1234" << int(SerialIssue::none);
        QTest::newRow("temporary") << "uid:mt-x:generic:default" << int(SerialIssue::temporary);
        QTest::newRow("duplicate marker") << "SN-1234:2" << int(SerialIssue::duplicate);
        QTest::newRow("uid not at start") << "x-uid:1" << int(SerialIssue::duplicate);
        QTest::newRow("capital UID") << "UID:1" << int(SerialIssue::duplicate);
        QTest::newRow("empty") << "" << int(SerialIssue::none);
    }
    void serialIssues() {
        QFETCH(QString, serial);
        QFETCH(int, issue);
        QCOMPARE(int(getSerialIssue(serial)), issue);
    }

    // Counts and tooltips are listed in the order critical, friction, comfort, and machineBadges
    // rebuilds its lists in the same order.
    void machineBadges_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Machine>("machine");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("tooltips");

        QTest::newRow("complete") << "en" << completeMachine() << QList<int>{0, 0, 0}
                                  << QStringList{"", "", ""};
        // Only the serial is set: the temporary serial gives 1 critical, the missing client and
        // location 2 friction, the missing type 1 comfort.
        Machine bare;
        bare.serialNumber = "uid:mt-default:generic:default";
        QTest::newRow("temporary and bare")
            << "en" << bare << QList<int>{1, 2, 1}
            << QStringList{"Apply actual serial number", "Client, Location", "Machine Type *"};
        QTest::newRow("fr temporary and bare")
            << "fr" << bare << QList<int>{1, 2, 1}
            << QStringList{"Appliquer le vrai n° de série", "Client, Emplacement", "Type de machine"};
        QTest::newRow("duplicate only") << "en" << completeMachine("SN-1:b") << QList<int>{1, 0, 0}
                                        << QStringList{"Duplicate: identify correct serial", "", ""};
        QTest::newRow("fr duplicate only") << "fr" << completeMachine("SN-1:b") << QList<int>{1, 0, 0}
                                           << QStringList{"Doublon : identifier le bon serial", "", ""};
        // Type and client are set to an empty string rather than left unset. The two rules differ:
        // the type is tested for being set, the client for having text.
        Machine emptyIds = completeMachine();
        emptyIds.machineTypeId = QString();
        emptyIds.clientId = QString();
        QTest::newRow("empty type counts as set, empty client does not")
            << "en" << emptyIds << QList<int>{0, 1, 0} << QStringList{"", "Client", ""};
    }
    void machineBadges() {
        QFETCH(QString, language);
        QFETCH(Machine, machine);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, tooltips);
        installTranslations(QLocale(language));
        const CompletionRow<MachineLevelBadge> row = machineCompletionBadges(machine);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QList<int>{row.critical.count, row.friction.count, row.comfort.count}), counts);
        QCOMPARE((QStringList{row.critical.tooltip, row.friction.tooltip, row.comfort.tooltip}), tooltips);
        QCOMPARE(row.isEmpty(), counts == (QList<int>{0, 0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestCompletionRules)
#include "test_completion_rules.moc"
