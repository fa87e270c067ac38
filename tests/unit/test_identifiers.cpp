/*
 * Pins down how names and descriptions become identifiers, with one table of inputs and exact
 * results for each family of ids. Slug ids join all letters and digits after a prefix, location
 * ids keep the words apart with hyphens, and machine uids are put together from a type and the
 * parts of a location id. Qt Test pairs each slot with the _data slot of the same name and runs it
 * once per row.
 */
#include "shared/utils/identifiers.h"

#include <QtTest>

class TestIdentifiers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The kind selects the generator in the test and, followed by a hyphen, is also the expected
    // prefix.
    void slugIds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("category") << "cat"
                                  << "Boissons chaudes"
                                  << "cat-boissonschaudes";
        QTest::newRow("item") << "item"
                              << "Café en grains"
                              << "item-cafeengrains";
        QTest::newRow("machine type") << "mt"
                                      << "Espresso 2000"
                                      << "mt-espresso2000";
        // A hyphen in the name is dropped like a space, so the only one left in the result belongs
        // to the prefix.
        QTest::newRow("zone hyphen") << "zone"
                                     << "Nord-Est"
                                     << "zone-nordest";
        // The ligature becomes two letters, while the ampersand and the spaces vanish: hotel,
        // oersted and fils run together.
        QTest::newRow("capital ligature") << "client"
                                          << "Hôtel Œrsted & Fils"
                                          << "client-hoteloerstedfils";
        QTest::newRow("apostrophe") << "client"
                                    << "L'Été 42"
                                    << "client-lete42";
        // A name with nothing usable gives the bare prefix and no error, so such names all share
        // one id.
        QTest::newRow("only spaces") << "zone"
                                     << "   "
                                     << "zone-";
        QTest::newRow("empty") << "cat"
                               << ""
                               << "cat-";
        QTest::newRow("tabs and nbsp dropped") << "item"
                                               << "Thé\tvert\u00a0bio"
                                               << "item-thevertbio";
        // Each group can be counted off in the result: six a, four e, four i, five o, four u, two
        // y, then n, c, ae and oe.
        QTest::newRow("every fold") << "cat"
                                    << "ÀÁÂÃÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ ÝŸ Ñ Ç Æ œ"
                                    << "cat-aaaaaaeeeeiiiiooooouuuuyyncaeoe";
        // Ø and ß have no replacement and disappear, which leaves resund and strae.
        QTest::newRow("unfolded letters dropped") << "zone"
                                                  << "Øresund ß Straße"
                                                  << "zone-resundstrae";
    }
    // The last branch takes any other kind as a client, so a new kind needs a branch of its own.
    // The same name then goes through generateSlugId, which ties the specific generators to the
    // general one.
    void slugIds() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QString id;
        if (kind == "cat")
            id = generateCategoryId(name);
        else if (kind == "item")
            id = generateItemId(name);
        else if (kind == "mt")
            id = generateMachineTypeId(name);
        else if (kind == "zone")
            id = generateZoneId(name);
        else
            id = generateClientId(name);
        QCOMPARE(id, expected);
        QCOMPARE(generateSlugId(name, kind + "-"), expected);
    }

    // The result is site, the client id and the slug, joined by colons. Unlike in slug ids, a run
    // of spaces and hyphens becomes one hyphen: the " - " in the first row leaves just one.
    void locationIds_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accents and hyphen") << "1er étage - Bureau principal"
                                            << "client-acme"
                                            << "site:client-acme:1er-etage-bureau-principal";
        QTest::newRow("edge hyphens, double space") << "--Hall  B--"
                                                    << "client-x"
                                                    << "site:client-x:hall-b";
        QTest::newRow("tabs and newlines") << "Hall\t\nNord"
                                           << "c"
                                           << "site:c:hall-nord";
        // The last part is empty but its colon stays, so the id keeps three parts.
        QTest::newRow("punctuation only") << " !! "
                                          << "c"
                                          << "site:c:";
        // Brackets and ampersand are removed without leaving a hyphen, and the two spaces round
        // the ampersand then merge into one.
        QTest::newRow("punctuation between words") << "Salle (A) & B"
                                                   << "c"
                                                   << "site:c:salle-a-b";
    }
    void locationIds() {
        QFETCH(QString, description);
        QFETCH(QString, clientId);
        QFETCH(QString, expected);
        QCOMPARE(generateLocationId(description, clientId), expected);
    }

    // A uid takes client and place from the location id; generic stands in for a missing client
    // and default for a missing place.
    void machineUids_data() {
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("location id") << std::optional<QString>("site:client-acme:1er-etage")
                                     << "mt-espresso2000"
                                     << "uid:mt-espresso2000:client-acme:1er-etage";
        QTest::newRow("no location") << std::optional<QString>() << "mt-default"
                                     << "uid:mt-default:generic:default";
        QTest::newRow("empty location") << std::optional<QString>("") << "mt-x"
                                        << "uid:mt-x:generic:default";
        // Parts beyond the third are joined with hyphens, a and b to a-b, so the uid keeps its
        // four parts.
        QTest::newRow("extra parts") << std::optional<QString>("site:c:a:b") << "mt-x"
                                     << "uid:mt-x:c:a-b";
        QTest::newRow("two parts") << std::optional<QString>("site:hall") << "mt-x"
                                   << "uid:mt-x:generic:hall";
        // Without a colon the whole text is the place, less its site- piece: site-7 leaves 7.
        QTest::newRow("one part") << std::optional<QString>("site-7") << "mt-x"
                                  << "uid:mt-x:generic:7";
        // Just the first site- is removed, even in the middle of the text, so a-site-site-b keeps
        // its second one.
        QTest::newRow("first site- only") << std::optional<QString>("a-site-site-b") << "mt-x"
                                          << "uid:mt-x:generic:a-site-b";
    }
    void machineUids() {
        QFETCH(std::optional<QString>, location);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QCOMPARE(generateMachineUid(location, type), expected);
    }
};

QTEST_GUILESS_MAIN(TestIdentifiers)
#include "test_identifiers.moc"
