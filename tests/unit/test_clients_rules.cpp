// The rules behind the clients list and the client form: which clients show
// and in which order, the zone and frequency texts, the requests a save
// builds (an emptied phone or e-mail is cleared, not left as it was), and
// the order of the route page's location writes.
#include "domain/clients/client_csv.h"
#include "domain/clients/client_form_rules.h"
#include "domain/clients/clients_list_rules.h"
#include "domain/l10n/translations.h"
#include "test_env.h"

#include <QJsonObject>
#include <QtTest>

namespace {

// The deletion stamp is one fixed string because the tests depend only on whether deletedAt is
// set. A zone left at its default stays std::nullopt, which is a different state from an empty id.
Client client(const QString& id, const QString& name, const QString& address,
              std::optional<QString> zone = std::nullopt, bool deleted = false) {
    Client c;
    c.clientId = id;
    c.name = name;
    c.address = address;
    c.zoneId = std::move(zone);
    if (deleted)
        c.deletedAt = QStringLiteral("2026-03-01T00:00:00Z");
    return c;
}

// Keeps the order of its input, so comparing the result with an expected list checks the sort as
// well as the selection.
QStringList names(const QList<Client>& clients) {
    QStringList out;
    for (const Client& c : clients)
        out.append(c.name);
    return out;
}

// Only the type "timesPerWeek" gets a count, taken from the day list: {0, 1, 2, 3, 4} gives 5 and
// {} gives 0. Any other type, such as "twiceDaily", leaves timesPerWeek as VisitDefinition sets
// it.
VisitDefinition visit(const QString& id, const QString& type, QList<int> days) {
    VisitDefinition v;
    v.visitId = id;
    v.type = type;
    v.selectedDays = std::move(days);
    // The count is read from v.selectedDays because days has already been moved from and can no
    // longer be relied on.
    if (type == QLatin1String("timesPerWeek"))
        v.timesPerWeek = int(v.selectedDays.size());
    return v;
}

// Filled by position, so the values must follow the member order of ClientLocation: id, client id,
// description, deletion stamp. The client id is the same for every location, even where a test
// hangs them on another client.
ClientLocation location(const QString& id, const QString& description, bool binned = false) {
    return {id, QStringLiteral("client-acme"), description,
            binned ? std::optional<QString>(QStringLiteral("2026-03-01T00:00:00Z")) : std::nullopt};
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills a table, and
// the slot with the same name without the suffix then runs once per row, reading the columns with
// QFETCH. The slots share no members: each builds its own clients, zones, visits or locations and
// passes them to the domain functions, so they depend on nothing but the environment and language
// set up in initTestCase.
class TestClientsRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the other slots. The language is fixed to English because
    // zoneName compares with the English text "No zone assigned", which would otherwise depend on
    // the machine.
    void initTestCase() {
        isolateTestEnvironment("test_clients_rules");
        installTranslations(QLocale(QStringLiteral("en")));
    }

    // Columns are declared before rows, and each row must stream its values in that order and with
    // those types. An empty zone here means no zone filter.
    void filterClients_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("shown");
        // "zoe" in the bin is never listed; names sort case-insensitively.
        QTest::newRow("everything") << ""
                                    << "" << QStringList{"alpha", "Bravo", "Café Rue", "delta"};
        QTest::newRow("address matches without the name") << "rue"
                                                          << "" << QStringList{"Bravo", "Café Rue"};
        QTest::newRow("zone alone") << ""
                                    << "zone-nord" << QStringList{"alpha", "Bravo"};
        QTest::newRow("search and zone must both hold") << "rue"
                                                        << "zone-nord" << QStringList{"Bravo"};
        QTest::newRow("deleted never shown, even when it matches") << "zoe"
                                                                   << "" << QStringList{};
    }
    void filterClients() {
        QFETCH(QString, search);
        QFETCH(QString, zone);
        QFETCH(QStringList, shown);
        // The input order differs from the expected one, so a filter that forgot to sort would
        // fail. With "rue" and zone-nord, Bravo passes through its address "12 RUE de la Paix",
        // Café Rue drops out on its zone, and zoe fits both conditions but is deleted.
        const QList<Client> all{client("c1", "delta", "1 avenue Foch"),
                                client("c2", "Bravo", "12 RUE de la Paix", QStringLiteral("zone-nord")),
                                client("c3", "zoe", "3 rue Haute", QStringLiteral("zone-nord"), true),
                                client("c4", "Café Rue", "Port-Louis", QStringLiteral("zone-sud")),
                                client("c5", "alpha", "Quai 4", QStringLiteral("zone-nord"))};
        ClientFilter filter{search, zone.isEmpty() ? std::nullopt : std::optional<QString>(zone)};
        // The leading :: is needed: inside the class the plain name finds this test slot, which
        // hides the free function.
        QCOMPARE(names(::filterClients(all, filter)), shown);
    }

    // The rows give the list before and after a removal and the card that should become current.
    // The search goes forward from the old position first and turns back only when nothing that
    // followed is left.
    void currentAfterRemoval_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("next"); // empty: none
        QTest::newRow("middle: the next one") << QStringList{"a", "b", "c"} << "b" << QStringList{"a", "c"} << "c";
        QTest::newRow("last: the one before") << QStringList{"a", "b", "c"} << "c" << QStringList{"a", "b"} << "b";
        // Both b and c are gone, so the search from b has to skip c, which was next in the old
        // list but no longer exists, and ends at d.
        QTest::newRow("the next that is still there")
            << QStringList{"a", "b", "c", "d"} << "b" << QStringList{"a", "d"} << "d";
        // The current card only moved, so there is no replacement to report: an empty result here
        // means the choice need not change.
        QTest::newRow("still shown: stays") << QStringList{"a", "b"} << "b" << QStringList{"b", "a"} << "";
        QTest::newRow("nothing left") << QStringList{"a"} << "a" << QStringList{} << "";
        QTest::newRow("no current card") << QStringList{"a", "b"} << "" << QStringList{"a"} << "";
    }
    void currentAfterRemoval() {
        QFETCH(QStringList, before);
        QFETCH(QString, current);
        QFETCH(QStringList, after);
        QFETCH(QString, next);
        // Turns bare ids into clients, using the id as the name too, so the rows can stay short.
        const auto clients = [](const QStringList& ids) {
            QList<Client> out;
            for (const QString& id : ids)
                out.append(client(id, id, QString()));
            return out;
        };
        const std::optional<QString> found = ::currentAfterRemoval(clients(before), current, clients(after));
        // No result is folded into an empty string to match the empty next column.
        QCOMPARE(found.value_or(QString()), next);
    }

    // Covers the three outcomes in turn: no id gives the translated placeholder, a loaded id gives
    // the zone's name, and an unknown id falls back to itself.
    void zoneName() {
        const QList<Zone> zones{{QStringLiteral("zone-nord"), QStringLiteral("Nord"), std::nullopt}};
        QCOMPARE(getZoneName(std::nullopt, zones), QStringLiteral("No zone assigned"));
        QCOMPARE(getZoneName(QStringLiteral("zone-nord"), zones), QStringLiteral("Nord"));
        // A zone that is not loaded shows its raw id.
        QCOMPARE(getZoneName(QStringLiteral("zone-gone"), zones), QStringLiteral("zone-gone"));
    }

    // An unknown visit gives "-", unlike an unknown zone, which shows its id. v7 and v2 hold the
    // same seven days but give different texts, so the type must be weighed before the number of
    // days.
    void frequencyText_data() {
        QTest::addColumn<QString>("visitId");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << ""
                              << "-";
        QTest::newRow("not loaded") << "v-unknown"
                                    << "-";
        QTest::newRow("no day") << "v0"
                                << "-";
        QTest::newRow("five days") << "v5"
                                   << "5 j/sem";
        QTest::newRow("every day") << "v7"
                                   << "7j/7";
        QTest::newRow("twice a day") << "v2"
                                     << "2x/jour";
    }
    void frequencyText() {
        QFETCH(QString, visitId);
        QFETCH(QString, text);
        const QList<VisitDefinition> visits{visit("v0", "timesPerWeek", {}),
                                            visit("v5", "timesPerWeek", {0, 1, 2, 3, 4}),
                                            visit("v7", "timesPerWeek", {0, 1, 2, 3, 4, 5, 6}),
                                            visit("v2", "twiceDaily", {0, 1, 2, 3, 4, 5, 6})};
        // The empty cell becomes std::nullopt, so the first row tests a client without a visit and
        // not a failed lookup of an empty id.
        const std::optional<QString> id = visitId.isEmpty() ? std::nullopt : std::optional<QString>(visitId);
        QCOMPARE(visitFrequencyText(id, visits), text);
    }

    // Cells are compared as raw text: the comma and quotes in the name come through unescaped, so
    // any quoting belongs to a later step than clientsCsvRows.
    void csvRowsCarryWhatAnImportNeeds() {
        Client c = client("c1", "Acme, \"Nord\"", "1 rue A", QStringLiteral("zone-x"));
        c.visitId = QStringLiteral("v5");
        c.machineCount = 3;
        // A whole number on purpose: the cell must read "57.0", with its decimal kept, while
        // -20.2471 keeps all its digits.
        c.latitude = 57;
        c.longitude = -20.2471;
        // The server lists a binned location with its client; no import should bring it back.
        c.locations = {location("site:c1:a", "A"), location("site:c1:old", "Old", true),
                       location("site:c1:b", "B")};
        c.phone = QStringLiteral("+230 5");
        Client bare = client("c2", "Bare", "2 rue B", QStringLiteral("zone-n"));
        // Only zone-n is loaded, so the first client's zone-x stays an id and the second client's
        // zone becomes "Nord".
        const QList<QStringList> rows = clientsCsvRows({c, bare}, {Zone{"zone-n", "Nord", std::nullopt}});
        // A failed QCOMPARE leaves the slot, so the accesses to the first and second row below are
        // reached only when both exist.
        QCOMPARE(rows.size(), 2);
        // A zone no loaded zone has keeps its id; none is an empty cell.
        QCOMPARE(rows.first(), (QStringList{"c1", "Acme, \"Nord\"", "1 rue A", "zone-x", "v5", "+230 5", "",
                                            "57.0", "-20.2471", "A\nB", "3"}));
        // Unset coordinates and locations give empty cells, but the machine count is written as
        // "0".
        QCOMPARE(rows.at(1), (QStringList{"c2", "Bare", "2 rue B", "Nord", "", "", "", "", "", "", "0"}));
        // Ties the header to the rows: a column added to one and not the other fails here.
        QCOMPARE(clientsCsvHeader().size(), rows.first().size());
    }

    // The form holds coordinates as text, in the same "57.0" form as the CSV cells, and an unset
    // phone becomes an empty string.
    void formFieldsOfAStoredClient() {
        Client c = client("c1", "Acme", "1 rue A");
        c.latitude = 57;
        c.longitude = -20.2471;
        const ClientFormFields fields = clientFormFields(c);
        QCOMPARE(fields.latitude, QStringLiteral("57.0"));
        QCOMPARE(fields.longitude, QStringLiteral("-20.2471"));
        QCOMPARE(fields.phone, QString());
    }

    void createLeavesBlanksOut() {
        // Filled by position, so a new member in the middle of ClientFormFields would shift these
        // values. The blanks come in two kinds, spaces only and empty, and both must count as not
        // filled in.
        ClientFormFields fields{QStringLiteral("  Hôtel Œrsted & Fils "),
                                QStringLiteral(" 1 rue A "),
                                std::nullopt,
                                std::nullopt,
                                QStringLiteral("   "),
                                QString(),
                                QStringLiteral(" -20.5 "),
                                QString()};
        const QJsonObject json = clientCreateFromFields(fields).toJson();
        // The id is built from the name: lower case, accents removed, Œ spelt as oe, and spaces
        // and the & dropped, after the prefix "client-".
        QCOMPARE(json.value("client_id").toString(), QStringLiteral("client-hoteloerstedfils"));
        QCOMPARE(json.value("name").toString(), QStringLiteral("Hôtel Œrsted & Fils"));
        QCOMPARE(json.value("address").toString(), QStringLiteral("1 rue A"));
        QVERIFY(!json.contains("phone"));
        QVERIFY(!json.contains("email"));
        QCOMPARE(json.value("latitude").toDouble(), -20.5);
        QVERIFY(!json.contains("longitude"));
        // Text that is no number is refused with an exception and not treated like a blank, so a
        // typing mistake can't silently lose the coordinate.
        fields.latitude = QStringLiteral("abc");
        QVERIFY_THROWS_EXCEPTION(CoordinateError, clientCreateFromFields(fields));
    }

    // Leaving an emptied phone out would keep the old one on a server that
    // ignores absent members, while the form says "Client updated".
    void updateClearsAnEmptiedPhoneOrEmail_data() {
        QTest::addColumn<QString>("storedPhone");
        QTest::addColumn<QString>("typedPhone");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("value");
        QTest::newRow("emptied is cleared") << "+230 5"
                                            << "  " << true << "";
        QTest::newRow("changed is sent trimmed") << "+230 5"
                                                 << " +230 6 " << true << "+230 6";
        // Blank in the form and never stored means nothing changed, so the member is absent. Only
        // the stored client tells this case from an emptied field.
        QTest::newRow("never set stays out") << ""
                                             << "" << false << "";
    }
    void updateClearsAnEmptiedPhoneOrEmail() {
        QFETCH(QString, storedPhone);
        QFETCH(QString, typedPhone);
        QFETCH(bool, sent);
        QFETCH(QString, value);
        Client stored = client("c1", "Acme", "1 rue A");
        if (!storedPhone.isEmpty()) {
            stored.phone = storedPhone;
            // The e-mail follows the phone in every row, so one table checks both members against
            // the same rule.
            stored.email = storedPhone + QStringLiteral("@x");
        }
        ClientFormFields fields = clientFormFields(stored);
        fields.phone = typedPhone;
        fields.email = typedPhone;
        const QJsonObject json = clientUpdateFromFields(fields, stored).toJson();
        // Presence is checked apart from the value because toString() gives an empty string for a
        // missing member too, which would look the same as a cleared one.
        QCOMPARE(json.contains("phone"), sent);
        QCOMPARE(json.contains("email"), sent);
        if (sent) {
            QCOMPARE(json.value("phone").toString(), value);
            QCOMPARE(json.value("email").toString(), value);
        }
        QVERIFY(!json.contains("client_id"));
    }

    // A reference or coordinate taken away is sent as null: left out, a
    // merging server keeps the old value while the form says "Client updated".
    void updateSendsClearedReferencesAsNull_data() {
        QTest::addColumn<bool>("storedHasThem");
        QTest::addColumn<bool>("typedKeepsThem");
        QTest::addColumn<QString>("expected"); // for each member: "null", "value" or "absent"
        QTest::newRow("cleared: null") << true << false << "null";
        QTest::newRow("kept: sent") << true << true << "value";
        QTest::newRow("never set: left out") << false << false << "absent";
    }
    void updateSendsClearedReferencesAsNull() {
        QFETCH(bool, storedHasThem);
        QFETCH(bool, typedKeepsThem);
        QFETCH(QString, expected);
        Client stored = client("c1", "Acme", "1 rue A");
        if (storedHasThem) {
            stored.zoneId = QStringLiteral("zone-nord");
            stored.visitId = QStringLiteral("v5");
            stored.latitude = -20.5;
            stored.longitude = 57.0;
        }
        // Starting from the stored client's own fields means the "kept" row submits an untouched
        // form, and its values are still sent.
        ClientFormFields fields = clientFormFields(stored);
        if (!typedKeepsThem) {
            fields.zoneId.reset();
            fields.visitId.reset();
            // One coordinate is left as a space and the other empty, so both kinds of blank must
            // end as null.
            fields.latitude = QStringLiteral(" ");
            fields.longitude.clear();
        }
        const QJsonObject json = clientUpdateFromFields(fields, stored).toJson();
        for (const char* key : {"zone_id", "visit_id", "latitude", "longitude"}) {
            const QJsonValue value = json.value(QLatin1String(key));
            // An absent member reads as undefined and a cleared one as null. QJsonValue keeps the
            // two apart, and this test rests on that difference.
            const QString got = value.isUndefined() ? "absent" : value.isNull() ? "null" : "value";
            QVERIFY2(got == expected, key);
        }
        QVERIFY(!json.contains("phone")); // the phone keeps its own handling
    }

    // The description check ignores case and outer spaces. Its last argument names a row to skip,
    // so a row being edited doesn't clash with itself.
    void locationsSortAndCompareWithoutCase() {
        QList<LocationItem> items{
            {std::nullopt, "hall"}, {QStringLiteral("x"), "Annexe"}, {std::nullopt, "bureau"}};
        sortLocations(items);
        QCOMPARE(items.at(0).description, QStringLiteral("Annexe"));
        QCOMPARE(items.at(2).description, QStringLiteral("hall"));
        QVERIFY(hasLocationDescription(items, QStringLiteral(" HALL ")));
        // Index 2 is hall only after the sort above; before it, hall stood at index 0.
        QVERIFY(!hasLocationDescription(items, QStringLiteral("Hall"), 2));
    }

    void routePageWritesInOrder() {
        const QList<ClientLocation> opened{
            location("site:client-acme:hall", "Hall"), location("site:client-acme:bureau", "Bureau"),
            location("site:client-acme:grenier", "Grenier", true), location("site:client-acme:cave", "Cave")};
        // A binned location is no row, so it is not removed again.
        const QList<LocationItem> shown = locationItems(opened);
        // Cave at index 2 shows that locationItems keeps the given order: sorted by description,
        // Hall would be last.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(2).description, QStringLiteral("Cave"));
        // Hall removed then added again, Bureau renamed, Cave kept, a blank row
        // and a row carrying an id the client never had.
        const QList<LocationItem> rows{{QStringLiteral("site:client-acme:bureau"), "Bureau 2"},
                                       {QStringLiteral("site:client-acme:cave"), "Cave"},
                                       {std::nullopt, "  "},
                                       {QStringLiteral("site:other:x"), "X"},
                                       {std::nullopt, "Hall"}};
        using K = LocationWrite::Kind;
        // The removal must come first because the new Hall gets the same id as the old one,
        // site:client-acme:hall, which has to be free before the create. Each entry holds the
        // kind, the current id, the new id and the description. Cave is unchanged, so it causes no
        // write.
        const QList<LocationWrite> expected{
            {K::remove, "site:client-acme:hall", "", ""},
            {K::update, "site:client-acme:bureau", "site:client-acme:bureau-2", "Bureau 2"},
            {K::create, "", "site:client-acme:hall", "Hall"}};
        QCOMPARE(locationWrites(opened, rows, QStringLiteral("client-acme")), expected);
    }

    // A save failed after renaming Bureau and creating Hall; the server also
    // lost Cave meanwhile. Saving again must send only what is left to do.
    void saveAfterPartialFailureGoesOnFromTheServer() {
        const QList<ClientLocation> stored{
            location("site:client-acme:bureau-2", "Bureau 2"), location("site:client-acme:hall", "Hall"),
            location("site:client-acme:cellier", "Cellier", true), location("site:client-acme:dup", "Dup")};
        QList<LocationItem> rows{{QStringLiteral("site:client-acme:bureau"), "Bureau 2"},
                                 {QStringLiteral("site:client-acme:cave"), "Cave"},
                                 {std::nullopt, "Hall"},
                                 {std::nullopt, "Cellier"},
                                 {std::nullopt, "Annexe"}};
        // Matches rows to stored locations by description and must run before the writes are
        // worked out. "Bureau 2" trades its old id for bureau-2 and Hall gains one. Cave loses an
        // id that no longer exists, and Cellier gets none because its only match is binned.
        adoptStoredLocations(rows, stored);
        const QList<LocationItem> expected{{QStringLiteral("site:client-acme:bureau-2"), "Bureau 2"},
                                           {std::nullopt, "Cave"},
                                           {QStringLiteral("site:client-acme:hall"), "Hall"},
                                           {std::nullopt, "Cellier"},
                                           {std::nullopt, "Annexe"}};
        QCOMPARE(rows, expected);
        using K = LocationWrite::Kind;
        // Dup is stored but has no row, so it is removed. Bureau 2 and Hall now equal what is
        // stored and need nothing, and the three rows without an id are created in row order.
        const QList<LocationWrite> writes{{K::remove, "site:client-acme:dup", "", ""},
                                          {K::create, "", "site:client-acme:cave", "Cave"},
                                          {K::create, "", "site:client-acme:cellier", "Cellier"},
                                          {K::create, "", "site:client-acme:annexe", "Annexe"}};
        QCOMPARE(locationWrites(stored, rows, QStringLiteral("client-acme")), writes);

        // A stored location goes to one row only.
        QList<LocationItem> twice{{std::nullopt, "Hall"}, {std::nullopt, "Hall"}};
        // The first Hall takes the stored id and the second stays without one. If both took it,
        // two rows would stand for the same location.
        adoptStoredLocations(twice, stored);
        QCOMPARE(twice.at(0).locationId, std::optional<QString>(QStringLiteral("site:client-acme:hall")));
        QCOMPARE(twice.at(1).locationId, std::nullopt);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestClientsRules)
#include "test_clients_rules.moc"
