// The machines list's filter and lookups, the machine form's rules and the
// export rows: plain functions, called without any widget.
#include "domain/l10n/translations.h"
#include "domain/machines/machine_export.h"
#include "domain/machines/machine_filters.h"
#include "domain/machines/machine_form_rules.h"
#include "domain/machines/machine_lookups.h"

#include <QtTest>

namespace {

// Sets only the serial and the three optional references. A test that needs a pending serial or a
// deletion mark assigns it to the returned copy, as the cases with `pending` and `binned` do. A
// reference left out stays nullopt, which is not the same as an empty string.
Machine machine(const QString& serial, std::optional<QString> type = {}, std::optional<QString> client = {},
                std::optional<QString> location = {}) {
    Machine m;
    m.serialNumber = serial;
    m.machineTypeId = std::move(type);
    m.clientId = std::move(client);
    m.locationId = std::move(location);
    return m;
}

ClientLocation location(const QString& id, const QString& client, const QString& description, bool deleted = false) {
    ClientLocation l;
    l.locationId = id;
    l.clientId = client;
    l.description = description;
    if (deleted)
        l.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return l;
}

// The deleted flag marks the client alone and leaves the given locations as they are. references()
// relies on this to build a deleted client whose location is still active.
Client client(const QString& id, const QString& name, QList<ClientLocation> locations = {}, bool deleted = false) {
    Client c;
    c.clientId = id;
    c.name = name;
    c.locations = std::move(locations);
    if (deleted)
        c.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return c;
}

MachineType machineType(const QString& id, const QString& name, bool deleted = false) {
    MachineType t;
    t.machineTypeId = id;
    t.name = name;
    if (deleted)
        t.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return t;
}

// Reducing the result to serials, in the order returned, makes one comparison check both which
// machines passed and that they kept their input order.
QStringList serials(const QList<Machine>& machines) {
    QStringList out;
    for (const Machine& m : machines)
        out << m.serialNumber;
    return out;
}

// The lookup tables shared by the dependency, choice and export tests. Each kind has an active and
// a deleted record, and the mixes are deliberate: active client c-1 holds a deleted location,
// deleted client c-del holds an active one. This lets a test tell the state of a location from the
// state of its client. Changing an entry here changes the expected values in three tests.
MachineReferences references() {
    return MachineReferences(
        {machineType(QStringLiteral("mt-a"), QStringLiteral("Espresso")),
         machineType(QStringLiteral("mt-old"), QStringLiteral("Old"), true)},
        {client(QStringLiteral("c-1"), QStringLiteral("Acme"),
                {location(QStringLiteral("site:c-1:hall"), QStringLiteral("c-1"), QStringLiteral("Hall")),
                 location(QStringLiteral("site:c-1:gone"), QStringLiteral("c-1"), QStringLiteral("Gone"), true)}),
         client(QStringLiteral("c-del"), QStringLiteral("Closed"),
                {location(QStringLiteral("site:c-del:lobby"), QStringLiteral("c-del"), QStringLiteral("Lobby"))},
                true)});
}

} // namespace

// Qt Test runs the slots in the order declared and pairs each one with the slot of the same name
// ending in _data, once per row. A renamed test therefore needs its data slot renamed with it, or
// QFETCH finds no data.
class TestMachineRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots. The export test compares against English headings and the
    // English "(deleted)" suffix, so the language has to be fixed before any text is produced.
    void initTestCase() { installTranslations(QLocale(QStringLiteral("en"))); }
    void searchMatchesSerialOrPendingIgnoringCase_data();
    void searchMatchesSerialOrPendingIgnoringCase();
    void filtersByClientAndTypeAndHidesDeleted();
    void lookupsAndDependencyStates_data();
    void lookupsAndDependencyStates();
    void generatedUidFollowsTypeAndLocation_data();
    void generatedUidFollowsTypeAndLocation();
    void duplicateWarningRules_data();
    void duplicateWarningRules();
    void switchStartsFromTheSerial();
    void choicesKeepTheDeletedChoice();
    void exportRowsShowWhatTheCardsShow();
};

void TestMachineRules::searchMatchesSerialOrPendingIgnoringCase_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("empty shows all") << QString() << QStringList{"AB-1", "xab", "P-1", "zz ab", "other"};
    // "ab" is found at the start of "AB-1", inside "xab" and at the end of "zz ab". P-1 has no
    // such letters in its serial and passes only through its pending serial "AB-9".
    QTest::newRow("case ignored, pending counts") << "ab" << QStringList{"AB-1", "xab", "P-1", "zz ab"};
    // Not trimmed: the blank is searched for too.
    QTest::newRow("trailing blank") << "ab " << QStringList{};
    // Only "zz ab" has a blank right before "ab". If the search text were trimmed, this row would
    // give the same four machines as "ab".
    QTest::newRow("leading blank") << " ab" << QStringList{"zz ab"};
    // "AB-1" shares "ab-" but not the 9, so a partial match is not enough. The machine found
    // through its pending serial is still listed under its current one.
    QTest::newRow("pending only") << "ab-9" << QStringList{"P-1"};
}

void TestMachineRules::searchMatchesSerialOrPendingIgnoringCase() {
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    Machine pending = machine(QStringLiteral("P-1"));
    pending.pendingSerial = QStringLiteral("AB-9");
    const QList<Machine> machines{machine(QStringLiteral("AB-1")), machine(QStringLiteral("xab")), pending,
                                  machine(QStringLiteral("zz ab")), machine(QStringLiteral("other"))};
    // The filter's members are given by position: search text, client id, type id. An empty or
    // unset member does not restrict the list.
    QCOMPARE(serials(applyMachineFilters(machines, {search, {}, {}})), shown);
}

void TestMachineRules::filtersByClientAndTypeAndHidesDeleted() {
    // This machine has the client and the type that the filters below ask for, so its absence from
    // those results can only come from the deletion mark.
    Machine binned = machine(QStringLiteral("D-1"), QStringLiteral("mt-a"), QStringLiteral("c-1"));
    binned.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    const QList<Machine> machines{machine(QStringLiteral("A"), QStringLiteral("mt-a"), QStringLiteral("c-1")),
                                  machine(QStringLiteral("B"), QStringLiteral("mt-b"), QStringLiteral("c-1")),
                                  machine(QStringLiteral("C"), QStringLiteral("mt-a")), binned,
                                  machine(QStringLiteral("E"), QStringLiteral("mt-a"), QStringLiteral("c-2"))};
    QCOMPARE(serials(applyMachineFilters(machines, {})), (QStringList{"A", "B", "C", "E"}));
    QCOMPARE(serials(applyMachineFilters(machines, {{}, QStringLiteral("c-1"), {}})), (QStringList{"A", "B"}));
    QCOMPARE(serials(applyMachineFilters(machines, {{}, {}, QStringLiteral("mt-a")})), (QStringList{"A", "C", "E"}));
    // All criteria must hold together. "A" meets the three; B has another type, C has no client
    // and E has another client, so each would pass some of the criteria but not all.
    QCOMPARE(serials(applyMachineFilters(machines, {QStringLiteral("a"), QStringLiteral("c-1"), QStringLiteral("mt-a")})),
             QStringList{"A"});
    // Every machine in the bin: nothing shown, though all were loaded.
    QVERIFY(applyMachineFilters({binned}, {}).isEmpty());
}

void TestMachineRules::lookupsAndDependencyStates_data() {
    QTest::addColumn<Machine>("m");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<int>("typeState");
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<int>("clientState");
    QTest::addColumn<QString>("locationText");
    QTest::addColumn<int>("locationState");
    // The states are carried as int, here and in the test body, so the columns use a type Qt Test
    // already knows how to store and print.
    const int active = int(DependencyState::active);
    const int deleted = int(DependencyState::deleted);
    const int unset = int(DependencyState::unset);
    QTest::newRow("all active") << machine("S", QStringLiteral("mt-a"), QStringLiteral("c-1"), QStringLiteral("site:c-1:hall"))
                                << "Espresso" << active << "Acme" << active << "Hall" << active;
    // The placeholders differ: a machine without a type gives an empty name, while one without a
    // client or a location gives a dash.
    QTest::newRow("nothing set") << machine("S") << "" << unset << "-" << unset << "-" << unset;
    // An id that no loaded type has is shown as it is, and its state is unset, not deleted:
    // deleted is kept for records that were found and carry the mark.
    QTest::newRow("unknown type shows its id, unset")
        << machine("S", QStringLiteral("mt-gone")) << "mt-gone" << unset << "-" << unset << "-" << unset;
    QTest::newRow("deleted type") << machine("S", QStringLiteral("mt-old")) << "Old" << deleted << "-" << unset << "-"
                                  << unset;
    QTest::newRow("deleted client, its location still active")
        << machine("S", {}, QStringLiteral("c-del"), QStringLiteral("site:c-del:lobby")) << "" << unset << "Closed"
        << deleted << "Lobby" << active;
    QTest::newRow("deleted location") << machine("S", {}, QStringLiteral("c-1"), QStringLiteral("site:c-1:gone")) << ""
                                      << unset << "Acme" << active << "Gone" << deleted;
    // The client is loaded but has no such location, so the id itself stands in for the
    // description. Compare the next two rows, where no client record is found to search and the
    // location gives a dash instead.
    QTest::newRow("location the client lacks shows its id")
        << machine("S", {}, QStringLiteral("c-1"), QStringLiteral("site:c-1:nope")) << "" << unset << "Acme"
        << active << "site:c-1:nope" << unset;
    QTest::newRow("client not loaded") << machine("S", {}, QStringLiteral("c-x"), QStringLiteral("site:c-x:a")) << ""
                                       << unset << "c-x" << unset << "-" << unset;
    // site:c-1:hall does exist in the references, under c-1. A location is looked up through the
    // machine's own client only, so without a client it is not found.
    QTest::newRow("location without client") << machine("S", {}, {}, QStringLiteral("site:c-1:hall")) << "" << unset
                                             << "-" << unset << "-" << unset;
}

// QTEST compares with the named column of the current row. Names and states are checked side by
// side because they come from separate functions that have to agree on the same record.
void TestMachineRules::lookupsAndDependencyStates() {
    QFETCH(Machine, m);
    const MachineReferences refs = references();
    QTEST(getMachineTypeName(m, refs), "typeName");
    QTEST(int(machineTypeDependencyState(m, refs)), "typeState");
    QTEST(getClientName(m, refs), "clientName");
    QTEST(int(clientDependencyState(m, refs)), "clientState");
    QTEST(getLocationDescription(m, refs), "locationText");
    QTEST(int(locationDependencyState(m, refs)), "locationState");
}

void TestMachineRules::generatedUidFollowsTypeAndLocation_data() {
    QTest::addColumn<std::optional<QString>>("location");
    QTest::addColumn<std::optional<QString>>("type");
    QTest::addColumn<QString>("uid");
    // The id reads "uid:", then the type, then the client and location parts. A missing type
    // becomes "mt-default" and a missing location becomes "generic:default".
    QTest::newRow("nothing chosen") << std::optional<QString>() << std::optional<QString>()
                                    << "uid:mt-default:generic:default";
    QTest::newRow("type only") << std::optional<QString>() << std::optional<QString>(QStringLiteral("mt-espresso2000"))
                               << "uid:mt-espresso2000:generic:default";
    // The location id loses its "site:" prefix and the rest is appended:
    // "site:client-acme:1er-etage" contributes "client-acme:1er-etage".
    QTest::newRow("type and location")
        << std::optional<QString>(QStringLiteral("site:client-acme:1er-etage"))
        << std::optional<QString>(QStringLiteral("mt-espresso2000")) << "uid:mt-espresso2000:client-acme:1er-etage";
    // A further colon within the location part turns into a dash, "a:b" giving "a-b", so the
    // result still has four parts separated by colons.
    QTest::newRow("location only") << std::optional<QString>(QStringLiteral("site:c:a:b")) << std::optional<QString>()
                                   << "uid:mt-default:c:a-b";
}

void TestMachineRules::generatedUidFollowsTypeAndLocation() {
    QFETCH(std::optional<QString>, location);
    QFETCH(std::optional<QString>, type);
    QTEST(getGeneratedUid(location, type), "uid");
}

void TestMachineRules::duplicateWarningRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<QString>>("edited");
    QTest::addColumn<std::optional<QString>>("warning");
    using S = std::optional<QString>;
    QTest::newRow("another machine's serial") << "SN-2" << S() << S(QStringLiteral("SN-2"));
    // The warning carries the trimmed serial, not the text as typed.
    QTest::newRow("blanks around are trimmed") << "  SN-2 " << S() << S(QStringLiteral("SN-2"));
    // A machine being edited already has its own serial in the list of existing ones. Without this
    // exemption, opening and saving it unchanged would raise a warning.
    QTest::newRow("the edited machine's own serial") << "SN-1" << S(QStringLiteral("SN-1")) << S();
    // Duplicates are compared with case respected, unlike the list search above: "sn-2" and "SN-2"
    // count as two serials.
    QTest::newRow("differs only in case") << "sn-2" << S() << S();
    QTest::newRow("unused serial") << "SN-9" << S() << S();
    QTest::newRow("blank") << "   " << S() << S();
}

void TestMachineRules::duplicateWarningRules() {
    QFETCH(QString, typed);
    QFETCH(std::optional<QString>, edited);
    const QStringList existing{QStringLiteral("SN-1"), QStringLiteral("SN-2")};
    QTEST(checkSerialDuplicate(typed, existing, edited), "warning");
    // The form's own copy of the dashboard pane has no serials in use: never a warning.
    QCOMPARE(checkSerialDuplicate(typed, {}, edited), std::optional<QString>());
}

void TestMachineRules::switchStartsFromTheSerial() {
    // With no machine to edit the switch starts off. With one, the serial decides: an ordinary
    // serial turns it on, and one of the generated "uid:" form leaves it off.
    QVERIFY(!initialKnowsSerial(std::nullopt));
    QVERIFY(initialKnowsSerial(machine(QStringLiteral("SN-1"))));
    QVERIFY(!initialKnowsSerial(machine(QStringLiteral("uid:mt-x:generic:default"))));
    // The switch picks the source. When on, the typed text is sent trimmed; when off, the
    // generated id is sent and the typed text is ignored even though it is not blank.
    QCOMPARE(serialToSend(true, QStringLiteral(" SN-3 "), QStringLiteral("uid:x")), QStringLiteral("SN-3"));
    QCOMPARE(serialToSend(false, QStringLiteral(" SN-3 "), QStringLiteral("uid:x")), QStringLiteral("uid:x"));
}

void TestMachineRules::choicesKeepTheDeletedChoice() {
    const MachineReferences refs = references();
    // The deleted client first, only while chosen; the active ones in order.
    QCOMPARE(buildClientItems(refs.clients(), QStringLiteral("c-del")),
             (QList<ChoiceEntry>{{QStringLiteral("c-del"), QStringLiteral("Closed"), true},
                                 {QStringLiteral("c-1"), QStringLiteral("Acme"), false}}));
    // With an active client chosen, the deleted one drops out of the list entirely. Each entry
    // holds the id, the label and whether the record is deleted.
    QCOMPARE(buildClientItems(refs.clients(), QStringLiteral("c-1")),
             (QList<ChoiceEntry>{{QStringLiteral("c-1"), QStringLiteral("Acme"), false}}));
    QCOMPARE(buildMachineTypeItems(refs.machineTypes(), std::nullopt),
             (QList<ChoiceEntry>{{QStringLiteral("mt-a"), QStringLiteral("Espresso"), false}}));
    // A choice no loaded record has is what a save sends: it keeps an entry of
    // its own, named by its identifier, instead of showing as "None".
    QCOMPARE(buildMachineTypeItems(refs.machineTypes(), QStringLiteral("mt-gone")),
             (QList<ChoiceEntry>{{QStringLiteral("mt-a"), QStringLiteral("Espresso"), false},
                                 {QStringLiteral("mt-gone"), QStringLiteral("mt-gone"), false}}));
    // An unknown choice goes to the end, after the active entries, whereas a deleted choice goes
    // to the front. Its deleted flag stays false, since no record was found to say otherwise.
    QCOMPARE(buildClientItems(refs.clients(), QStringLiteral("c-gone")).last(),
             (ChoiceEntry{QStringLiteral("c-gone"), QStringLiteral("c-gone"), false}));
    // Deleted locations have to survive this step, because buildLocationItems can only keep a
    // chosen deleted location if it is in the list it receives.
    const QList<ClientLocation> locations = availableLocations(refs.clients(), QStringLiteral("c-1"));
    QCOMPARE(locations.size(), 2); // deleted ones included
    QCOMPARE(buildLocationItems(locations, QStringLiteral("site:c-1:gone")).first(),
             (ChoiceEntry{QStringLiteral("site:c-1:gone"), QStringLiteral("Gone"), true}));
    QVERIFY(availableLocations(refs.clients(), QStringLiteral("c-unknown")).isEmpty());
    QVERIFY(availableLocations(refs.clients(), std::nullopt).isEmpty());
}

void TestMachineRules::exportRowsShowWhatTheCardsShow() {
    // The comma and the quotes come back unchanged in the expected row: the rows hold plain text,
    // and any quoting a file format needs has to happen after this function.
    Machine pending = machine(QStringLiteral("SN-1, \"big\""), QStringLiteral("mt-old"), QStringLiteral("c-del"),
                              QStringLiteral("site:c-del:lobby"));
    pending.pendingSerial = QStringLiteral("SN-2");
    QCOMPARE(machineExportHeader(),
             (QStringList{"Type", "Serial Number", "Client", "Location", "Pending serial", "Type id", "Client id",
                          "Location id"}));
    // Only records that are themselves deleted get the suffix, so "Lobby" stays plain under its
    // deleted client. Unset names become "--", unlike the "" and "-" of the lookups, while unset
    // ids and an absent pending serial stay empty.
    QCOMPARE(machineExportRows({pending, machine(QStringLiteral("X"))}, references()),
             (QList<QStringList>{{"Old (deleted)", "SN-1, \"big\"", "Closed (deleted)", "Lobby", "SN-2", "mt-old",
                                  "c-del", "site:c-del:lobby"},
                                 {"--", "X", "--", "--", "", "", "", ""}}));
}

// The guiless main creates no GUI application, so the tests run without a display. The moc output
// has to be included after it because the Q_OBJECT class is defined in this .cpp file and not in a
// header.
QTEST_GUILESS_MAIN(TestMachineRules)
#include "test_machine_rules.moc"
