// The home dashboard's counters, one plain function over the four lists.
#include "domain/dashboard/dashboard_counts.h"
#include "domain/dashboard/home_texts.h"
#include "domain/l10n/translations.h"

#include <QtTest>

namespace {

// A client with nothing missing. Each case then removes or changes what it is about, so a counter
// that moves can be traced to that change.
Client fullClient(const QString& id) {
    Client c;
    c.clientId = id;
    c.name = id;
    c.zoneId = QStringLiteral("zone-nord");
    c.visitId = QStringLiteral("1xM");
    c.phone = QStringLiteral("01");
    c.email = QStringLiteral("a@b.c");
    c.latitude = 48.0;
    c.longitude = 2.0;
    return c;
}

// Client and location are set so that the serial alone matters. The client c is in none of the
// lists, and the machine still counts as having one.
Machine placed(const QString& serial) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = QStringLiteral("c");
    m.locationId = QStringLiteral("site:c:a");
    return m;
}

// Without an employee the optional stays empty. That is one of two ways to have no operator; an
// empty string is the other.
RouteModel route(int year, int week, std::optional<QString> employee = {}) {
    RouteModel r;
    r.routeId = QStringLiteral("r-%1-%2").arg(year).arg(week);
    r.year = year;
    r.weekNumber = week;
    r.employeeId = std::move(employee);
    return r;
}

struct Lists {
    QList<Client> clients;
    QList<Machine> machines;
    QList<RouteModel> routes;
};

} // namespace

// QTest stores both column types in QVariant. Lists is in the unnamed namespace, but the
// declaration must be made outside it.
Q_DECLARE_METATYPE(Lists)
Q_DECLARE_METATYPE(DashboardCounts)

class TestDashboardCounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counts_data();
    void counts();
    void badgeTooltipsArePlural_data();
    void badgeTooltipsArePlural();
    void operatorInitial();
};

void TestDashboardCounts::counts_data() {
    QTest::addColumn<Lists>("lists");
    QTest::addColumn<DashboardCounts>("expected");
    // Current week: 2026-W20.

    QTest::newRow("nothing at all") << Lists{} << DashboardCounts{};

    // The part before the colon makes the group. ABC counts once for its two machines, XYZ counts
    // with a single one, and PLAIN has no colon, which gives 2.
    Lists duplicates;
    for (const char* serial : {"ABC:1", "ABC:2", "XYZ:1", "PLAIN"})
        duplicates.machines << placed(QString::fromLatin1(serial));
    QTest::newRow("two duplicate prefixes") << duplicates
                                            << DashboardCounts{.machines = 4, .duplicateSerialGroups = 2};

    Lists temporary;
    // The serial contains colons but is temporary, so no duplicate group is expected. The client
    // is an empty string and the location a null value: both count as missing.
    Machine uid = placed(QStringLiteral("uid:mt-x:generic:default"));
    uid.clientId = QString();
    uid.locationId.reset();
    temporary.machines << uid;
    QTest::newRow("temporary serial without client or location")
        << temporary
        << DashboardCounts{.machines = 1, .machinesWithoutClient = 1, .temporarySerials = 1,
                           .machinesWithoutLocation = 1};

    Lists zones;
    // The two reserved ids are values like others here: the client raises neither friction nor
    // comfort.
    Client defaultZone = fullClient(QStringLiteral("a"));
    defaultZone.zoneId = QStringLiteral("zone-default");
    defaultZone.visitId = QStringLiteral("0xDefault");
    zones.clients << defaultZone;
    QTest::newRow("reserved zone and visit count as set") << zones << DashboardCounts{.clients = 1};

    Lists clients;
    // Six clients, each falling under one counter: critical for its machines; friction for the
    // missing zone, the missing longitude and the misplaced machine; comfort for the empty email
    // and the missing phone. That is 1, 3 and 2.
    Client critical = fullClient(QStringLiteral("critical"));
    critical.criticalMachineCount = 2;
    Client noZone = fullClient(QStringLiteral("noZone"));
    noZone.zoneId = QString();
    Client noGps = fullClient(QStringLiteral("noGps"));
    // One missing coordinate is enough, though the latitude is still set.
    noGps.longitude.reset();
    Client unplaced = fullClient(QStringLiteral("unplaced"));
    unplaced.frictionMachineCount = 1;
    Client noMail = fullClient(QStringLiteral("noMail"));
    noMail.email = QString();
    Client noPhone = fullClient(QStringLiteral("noPhone"));
    noPhone.phone.reset();
    clients.clients << critical << noZone << noGps << unplaced << noMail << noPhone;
    QTest::newRow("client counters")
        << clients << DashboardCounts{.clients = 6, .criticalClients = 1, .frictionClients = 3, .comfortClients = 2};

    // Each binned record would raise a badge; none of them is listed anywhere.
    Lists binned;
    Client binnedClient = fullClient(QStringLiteral("binned"));
    binnedClient.criticalMachineCount = 1;
    binnedClient.zoneId.reset();
    binnedClient.phone.reset();
    binnedClient.deletedAt = QStringLiteral("2026-05-01T00:00:00Z");
    binned.clients << binnedClient << fullClient(QStringLiteral("kept"));
    // The three serials would count as temporary, as a duplicate and as plain, and all three
    // machines lack client and location. Only the live client and SN-1 may be counted.
    for (const char* serial : {"uid:mt-x:a:b", "DUP:1", "LOOSE"}) {
        Machine m = placed(QString::fromLatin1(serial));
        m.clientId.reset();
        m.locationId.reset();
        m.deletedAt = QStringLiteral("2026-05-01T00:00:00Z");
        binned.machines << m;
    }
    binned.machines << placed(QStringLiteral("SN-1"));
    QTest::newRow("records in the bin count nowhere")
        << binned << DashboardCounts{.clients = 1, .machines = 1};

    Lists routes;
    // Year comes before week: 2027 week 1 is ahead and 2025 week 52 is past. Of the routes from
    // week 20 on, 20, 21 and 2027 week 1 have no operator, week 21 by an empty string, while week
    // 30 has one. The total still counts all six.
    routes.routes << route(2026, 19) << route(2026, 20) << route(2026, 21, QString()) << route(2027, 1)
                  << route(2025, 52) << route(2026, 30, QStringLiteral("emp-1"));
    QTest::newRow("routes without operator from the current week on")
        << routes << DashboardCounts{.routes = 6, .routesWithoutOperator = 3};
}

void TestDashboardCounts::counts() {
    QFETCH(Lists, lists);
    QFETCH(DashboardCounts, expected);
    // The current week is passed in, so the result does not depend on the day the test runs.
    const DashboardCounts counts = computeDashboardCounts(lists.clients, lists.machines, lists.routes, {2026, 20});
    // Compared one by one first, so that a failure names the counter and shows both numbers; the
    // comparison of the whole at the end shows neither.
    QCOMPARE(counts.clients, expected.clients);
    QCOMPARE(counts.machines, expected.machines);
    QCOMPARE(counts.routes, expected.routes);
    QCOMPARE(counts.criticalClients, expected.criticalClients);
    QCOMPARE(counts.frictionClients, expected.frictionClients);
    QCOMPARE(counts.comfortClients, expected.comfortClients);
    QCOMPARE(counts.machinesWithoutClient, expected.machinesWithoutClient);
    QCOMPARE(counts.duplicateSerialGroups, expected.duplicateSerialGroups);
    QCOMPARE(counts.temporarySerials, expected.temporarySerials);
    QCOMPARE(counts.machinesWithoutLocation, expected.machinesWithoutLocation);
    QCOMPARE(counts.routesWithoutOperator, expected.routesWithoutOperator);
    QVERIFY(counts == expected);
}

// One count in the singular and one in the plural for each language, as the verb changes along
// with the noun.
void TestDashboardCounts::badgeTooltipsArePlural_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("critical");
    QTest::addColumn<QString>("duplicate");
    QTest::addColumn<QString>("orphaned");
    QTest::newRow("en 1") << "en" << 1 << "1 client has machines without valid serial" << "1 duplicate serial"
                          << "1 route without operator";
    QTest::newRow("en 3") << "en" << 3 << "3 clients have machines without valid serial" << "3 duplicate serials"
                          << "3 routes without operator";
    QTest::newRow("fr 1") << "fr" << 1 << "1 client a des machines sans serial valide" << "1 serial en doublon"
                          << "1 route sans opérateur";
    QTest::newRow("fr 2") << "fr" << 2 << "2 clients ont des machines sans serial valide" << "2 serials en doublon"
                          << "2 routes sans opérateur";
}

void TestDashboardCounts::badgeTooltipsArePlural() {
    QFETCH(QString, language);
    QFETCH(int, count);
    // Installed again for each row, since the language changes within the table. The texts are
    // asked for after it.
    installTranslations(QLocale(language));
    QTEST(HomeTexts::badgeClientsCritical(count), "critical");
    QTEST(HomeTexts::badgeMachinesDuplicate(count), "duplicate");
    QTEST(HomeTexts::badgeRoutesOrphaned(count), "orphaned");
}

void TestDashboardCounts::operatorInitial() {
    // The leading colons are needed: inside the class the name means this test method. An accented
    // letter is capitalised too, and a missing name gives a question mark.
    QCOMPARE(::operatorInitial(QStringLiteral("élise")), QStringLiteral("É"));
    QCOMPARE(::operatorInitial(QString()), QStringLiteral("?"));
}

QTEST_GUILESS_MAIN(TestDashboardCounts)
#include "test_dashboard_counts.moc"
