// Reading CSV files as the exports write them and as spreadsheets save them,
// and the preview of a clients file and of a machines file: the action of
// each row, every invalid cell named, the writes a valid row sends.
#include "domain/clients/client_csv.h"
#include "domain/export/csv_document.h"
#include "domain/import/client_import_plan.h"
#include "domain/import/csv_reader.h"
#include "domain/import/import_texts.h"
#include "domain/import/machine_import_plan.h"
#include "domain/l10n/translations.h"
#include "test_env.h"

#include <QtTest>

// QTest keeps table cells in QVariant, which has to know the type. The macro must stand at global
// scope, hence before the unnamed namespace.
Q_DECLARE_METATYPE(ImportAction)

namespace {

// Takes the bytes as they are, with no conversion, up to the first NUL.
QByteArray utf8(const char* text) {
    return QByteArray(text);
}

// The id is built from the client id and the lower-case description: client-acme and Hall give
// site:client-acme:hall, the id the machine rows below refer to. Changing the pattern breaks them.
ClientLocation location(const QString& clientId, const QString& description, bool binned = false) {
    ClientLocation l;
    l.clientId = clientId;
    l.description = description;
    l.locationId = QStringLiteral("site:%1:%2").arg(clientId, description.toLower());
    if (binned)
        l.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return l;
}

// The stored records the plans are compared with. Acme has its zone, frequency, coordinates and
// one live location; the others are there for the refusals: two clients with one name, and one
// client in the bin.
ClientImportContext clientContext() {
    Client acme;
    acme.clientId = QStringLiteral("client-acme");
    acme.name = QStringLiteral("Acme");
    acme.address = QStringLiteral("1 rue A");
    acme.zoneId = QStringLiteral("zone-nord");
    acme.visitId = QStringLiteral("visit-3x");
    // Both coordinates have an exact binary value, so the text -20.25 read back equals the stored
    // number without rounding.
    acme.latitude = -20.25;
    acme.longitude = 57.5;
    // Hall is live and Cave is in the bin, so a file naming Cave meets a location that exists but
    // may not be made again.
    acme.locations = {location(acme.clientId, QStringLiteral("Hall")),
                      location(acme.clientId, QStringLiteral("Cave"), true)};
    Client twinA;
    twinA.clientId = QStringLiteral("client-twin");
    twinA.name = QStringLiteral("Twin");
    twinA.address = QStringLiteral("2 rue B");
    // A copy, so the name and address agree and only the id differs. The two ids also take
    // client-twin and client-twin-2 away from new clients.
    Client twinB = twinA;
    twinB.clientId = QStringLiteral("client-twin-2");
    Client binned;
    binned.clientId = QStringLiteral("client-old");
    binned.name = QStringLiteral("Old");
    binned.address = QStringLiteral("3 rue C");
    binned.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    VisitDefinition visit;
    visit.visitId = QStringLiteral("visit-3x");
    visit.type = QStringLiteral("timesPerWeek");
    return {{acme, twinA, twinB, binned}, {Zone{"zone-nord", "Nord", std::nullopt}}, {visit}};
}

// The header the export writes, then `rows` as they stand.
CsvTable clientsFile(const QList<QStringList>& rows) {
    // Going through the real writer and reader means the header occupies row 1 and the first data
    // row is row 2, as the row number checks expect.
    return readCsv(csvDocument(clientsCsvHeader(), rows));
}

// Acme written as a file row that changes nothing. Tests copy it and alter cells by position: 0 is
// the id, 1 the name, 2 the address, 3 the zone, 4 the frequency, 7 and 8 the coordinates, 9 the
// locations. The zone stands by name and the frequency by id. The binned Cave is left out and that
// is no difference.
const QStringList acmeAsStored{"client-acme", "Acme", "1 rue A", "Nord", "visit-3x", "", "", "-20.25", "57.5",
                               "Hall", "0"};

// Keeps the order of the problems, so the expected lists also fix the order in which the cells are
// reported.
QStringList columns(const QList<CellProblem>& problems) {
    QStringList out;
    for (const CellProblem& problem : problems)
        out.append(problem.column);
    return out;
}

// "zone:Atlantide=zone-nord" answers that zone with that record, "zone:Atlantide=" with an empty cell.
UnknownValueChoices choicesOf(const QStringList& answers) {
    UnknownValueChoices choices;
    for (const QString& answer : answers) {
        // With "zone:Atlantide=zone-nord" the colon is at 4 and the equals sign at 14, so the
        // value is the 9 characters from 5 and the record id starts at 15. The first of each sign
        // counts, so a value holding = cannot be written this way.
        const qsizetype colon = answer.indexOf(QLatin1Char(':'));
        const qsizetype equals = answer.indexOf(QLatin1Char('='));
        // A prefix other than zone is taken as a frequency, so a mistyped prefix gives a visit
        // answer and no error.
        const auto kind = answer.startsWith(QLatin1String("zone")) ? UnknownValue::Kind::zone : UnknownValue::Kind::visit;
        choices.choose({kind, answer.mid(colon + 1, equals - colon - 1)}, answer.mid(equals + 1));
    }
    return choices;
}

// Writes each value as the left side of an answer for choicesOf, so expected lists and answers
// read alike. The order of the list is kept.
QStringList listed(const QList<UnknownValue>& values) {
    QStringList out;
    for (const UnknownValue& value : values)
        out.append((value.kind == UnknownValue::Kind::zone ? QStringLiteral("zone:") : QStringLiteral("visit:")) +
                   value.text);
    return out;
}

// Takes the label of each write and leaves its content aside: these tests fix which writes are
// made and in what order, not the data they carry.
QStringList whats(const QList<ImportWrite>& writes) {
    QStringList out;
    for (const ImportWrite& write : writes)
        out.append(write.what);
    return out;
}

} // namespace

// Most cases go the whole way: csvDocument turns rows into bytes, readCsv parses them, and a
// planner compares the table with stored records made by hand. Nothing is sent; the tests look at
// the action, problems and writes in the plan. Files the export would not produce are given to
// readCsv as raw bytes.
class TestCsvImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected column names and write labels are the English ones, so the language is fixed
    // before the first test, whatever the locale of the machine.
    void initTestCase() { installTranslations(QLocale(QStringLiteral("en"))); }

    // A record holds its row number, its fields, and whether a quote was left open. The header is
    // row 1, so the first record is normally 2.
    void reader_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<CsvRecord>>("records");
        const QStringList ab{"a", "b"};
        // The literal is cut after the byte-order mark because a hex escape takes in all the hex
        // digits that follow: without the cut, the a of the header would join \xBF.
        QTest::newRow("export: BOM, CRLF, comma")
            << utf8("\xEF\xBB\xBF" "a,b\r\n1,2\r\n") << ab << QList<CsvRecord>{{2, {"1", "2"}, false}};
        QTest::newRow("no BOM, LF, no final line end")
            << utf8("a,b\n1,2") << ab << QList<CsvRecord>{{2, {"1", "2"}, false}};
        // The header has a semicolon and no comma, so the semicolon separates the whole file and
        // the comma in x,y stays text even without quotes.
        QTest::newRow("semicolon of a French spreadsheet, decimal comma kept")
            << utf8("a;b\r\n\"-20,5\";x,y\r\n") << ab << QList<CsvRecord>{{2, {"-20,5", "x,y"}, false}};
        // Outside the quotes the heading line has one semicolon and no comma. Counting the comma
        // in "a,1" would leave the choice open.
        QTest::newRow("a comma inside quotes does not decide the separator")
            << utf8("\"a,1\";b\n1;2\n") << QStringList{"a,1", "b"} << QList<CsvRecord>{{2, {"1", "2"}, false}};
        // The first record covers three lines of the file, yet the next one is number 3: numbers
        // count rows as a spreadsheet shows them, not line ends.
        QTest::newRow("doubled quotes, separator and line breaks inside quotes")
            << utf8("a,b\r\n\"say \"\"hi\"\"\",\"x,\r\ny\nz\"\r\nnext,row\r\n") << ab
            << QList<CsvRecord>{{2, {"say \"hi\"", "x,\r\ny\nz"}, false}, {3, {"next", "row"}, false}};
        QTest::newRow("blank lines skipped, empty fields kept")
            << utf8("a,b\n\n,\n1,\n\r\n") << ab
            << QList<CsvRecord>{{3, {"", ""}, false}, {4, {"1", ""}, false}};
        // A quote opens a quoted field only as its first character; after the 5 it is kept.
        QTest::newRow("a quote inside an unquoted field is text")
            << utf8("a,b\n5\" screen,x\n") << ab << QList<CsvRecord>{{2, {"5\" screen", "x"}, false}};
        // The open quote swallows the separators and line ends after it, so 4,5 becomes part of
        // record 3. The last member is true so that such a row can be told from a sound one.
        QTest::newRow("bad row: a quote never closed runs to the end")
            << utf8("a,b\n1,2\n\"open,3\n4,5\n") << ab
            << QList<CsvRecord>{{2, {"1", "2"}, false}, {3, {"open,3\n4,5\n"}, true}};
        // The reader does not judge the width: the third field is kept and there is no file error.
        QTest::newRow("bad row: more fields than headings kept as read")
            << utf8("a,b\n1,2,3\n") << ab << QList<CsvRecord>{{2, {"1", "2", "3"}, false}};
        QTest::newRow("old Mac line ends")
            << utf8("a,b\r1,2\r") << ab << QList<CsvRecord>{{2, {"1", "2"}, false}};
    }
    void reader() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, header);
        QFETCH(QList<CsvRecord>, records);
        const CsvTable table = readCsv(file);
        // Checked first, with the reader's own message shown, since the header and records mean
        // little after an error.
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QCOMPARE(table.header, header);
        QCOMPARE(table.records, records);
    }

    void readerRefusesWhatIsNoTable() {
        // The byte E9 opens a three-byte sequence in UTF-8, and the semicolon after it cannot
        // continue one, so the decoding fails.
        QCOMPARE(readCsv(QByteArray("Nom;Adresse\nCaf\xE9;x\n")).error, ImportTexts::notUtf8()); // Latin-1
        // A byte-order mark and blank lines leave no heading line, which counts as an empty file.
        QCOMPARE(readCsv(QByteArray("\xEF\xBB\xBF\r\n\n")).error, ImportTexts::emptyFile());
    }

    // What the export writes comes back as it was, formulas turned to text included.
    void exportReadsBack() {
        // The export puts an apostrophe before a formula or a leading tab, and csvCellText takes
        // it off. The name 't Hooft has one of its own, which must survive.
        const QList<QStringList> rows{{"=HYPERLINK(\"x\")", "a\nb"}, {"-12,5", "+33 6 12"}, {"'t Hooft", "\tTab"}};
        const CsvTable table = readCsv(csvDocument({"a", "b"}, rows));
        // Checked before the loop indexes the records; a failed comparison leaves the test here.
        QCOMPARE(table.records.size(), 3);
        for (int i = 0; i < rows.size(); ++i) {
            for (int j = 0; j < 2; ++j)
                QCOMPARE(csvCellText(table.records[i].fields[j]), rows[i][j]);
        }
    }

    // Each case is a file, the action of its single row, the columns refused and the labels of the
    // writes. The cases share the variable row, so one that does not start again from acmeAsStored
    // keeps the cells changed before it.
    void clientRows_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<ImportAction>("action");
        QTest::addColumn<QStringList>("problemColumns");
        QTest::addColumn<QStringList>("writes");
        QStringList row = acmeAsStored;
        QTest::newRow("identical to the stored client") << QList<QStringList>{row} << ImportAction::skipIdentical
                                                        << QStringList{} << QStringList{};
        // With the id emptied, the client is looked up by name. The blanks around the name are
        // dropped before it is compared, so there is no difference to send.
        row = acmeAsStored;
        row[0] = QString();
        row[1] = QStringLiteral(" Acme ");
        QTest::newRow("same name without id, blanks aside: identical")
            << QList<QStringList>{row} << ImportAction::skipIdentical << QStringList{} << QStringList{};
        // Found whatever the case, and named as the file writes it.
        row[1] = QStringLiteral("ACME");
        QTest::newRow("update by name") << QList<QStringList>{row} << ImportAction::updateByName << QStringList{}
                                        << QStringList{"Client \"ACME\""};
        row = acmeAsStored;
        // The cell holds one location per line. The line hall matches the stored Hall whatever the
        // case and is not renamed, which leaves one location to write.
        row[9] = QStringLiteral("hall\nÉtage 1");
        QTest::newRow("a new location only: update by id, the client itself not sent")
            << QList<QStringList>{row} << ImportAction::updateById << QStringList{}
            << QStringList{"Location \"Étage 1\""};
        row = acmeAsStored;
        row[7] = QStringLiteral("-20,25"); // a decimal comma reads the same
        // The zone cell accepts the id as well as the name Nord that the export wrote.
        row[3] = QStringLiteral("zone-nord");
        QTest::newRow("zone by id, decimal comma: identical")
            << QList<QStringList>{row} << ImportAction::skipIdentical << QStringList{} << QStringList{};
        // The client's write comes before those of its locations, which belong to it.
        QTest::newRow("new client with its locations")
            << QList<QStringList>{{"", "Hôtel Œrsted", "5 rue D", "", "", "", "", "", "", "Bar\nSalle 2", ""}}
            << ImportAction::create << QStringList{}
            << QStringList{"Client \"Hôtel Œrsted\"", "Location \"Bar\"", "Location \"Salle 2\""};
        // The cells fail one by one: a name of blanks, no address, an unknown zone and frequency,
        // a latitude that is no number, a longitude past 180, and A and a, which are one location
        // twice. The row goes on being checked after the first problem, and the columns come in
        // file order.
        QTest::newRow("every invalid cell named, nothing sent")
            << QList<QStringList>{{"", " ", "", "Sud", "weekly", "", "", "abc", "200", "A\na", ""}}
            << ImportAction::invalid
            << QStringList{"Name", "Address", "Zone", "Visit frequency", "Latitude", "Longitude", "Locations"}
            << QStringList{};
        // Without an id, twin matches two stored clients and nothing tells which is meant, so the
        // row is refused, neither updating one nor making a third.
        QTest::newRow("a name two clients have") << QList<QStringList>{{"", "twin", "x", "", "", "", "", "", "", "", ""}}
                                                 << ImportAction::invalid << QStringList{"Name"} << QStringList{};
        // The id finds a client that is in the bin. The problem is put on the id cell, since that
        // is what led to it.
        QTest::newRow("a client in the bin") << QList<QStringList>{{"client-old", "Old", "x", "", "", "", "", "", "", "", ""}}
                                             << ImportAction::invalid << QStringList{"Id"} << QStringList{};
        QTest::newRow("a location in the bin is not made again")
            << QList<QStringList>{{"client-acme", "Acme", "1 rue A", "Nord", "visit-3x", "", "", "-20.25", "57.5",
                                   "Cave", "0"}}
            << ImportAction::invalid << QStringList{"Locations"} << QStringList{};
    }
    void clientRows() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(ImportAction, action);
        QFETCH(QStringList, problemColumns);
        QFETCH(QStringList, writes);
        const ImportPlan plan = planClientImport(clientsFile(rows), clientContext());
        QVERIFY2(plan.fileError.isEmpty(), qPrintable(plan.fileError));
        QCOMPARE(plan.rows.size(), 1);
        const ImportRow& row = plan.rows.first();
        // Row 1 is the header, so the only data row is 2 although its index in the plan is 0.
        QCOMPARE(row.rowNumber, 2);
        QCOMPARE(columns(row.problems), problemColumns);
        QCOMPARE(row.action, action);
        QCOMPARE(whats(row.writes), writes);
    }

    // Rows against each other: the second naming one client is refused, a
    // new client whose name gives a taken id gets the next free one.
    void clientRowsAgainstEachOther() {
        // In file numbering these are rows 2 to 6. The second clashes with a client that exists
        // only in this file, whatever the case; the last one repeats an id.
        const QList<QStringList> rows{
            {"", "New Co", "1 rue", "", "", "", "", "", "", "", ""},
            {"", "new co", "2 rue", "", "", "", "", "", "", "", ""},
            {"", "Twin!", "3 rue", "", "", "", "", "", "", "", ""},
            {"client-acme", "Acme bis", "1 rue A", "", "", "", "", "", "", "", ""},
            {"client-acme", "Acme ter", "1 rue A", "", "", "", "", "", "", "", ""},
        };
        const ImportPlan plan = planClientImport(clientsFile(rows), clientContext());
        QCOMPARE(plan.rows.size(), 5);
        QCOMPARE(plan.rows[0].action, ImportAction::create);
        QCOMPARE(plan.rows[1].action, ImportAction::invalid);
        // The message points to row 2 of the file, which is plan.rows[0].
        QCOMPARE(plan.rows[1].problems.first().message, ImportTexts::sameRecordAsRow(2));
        // "Twin!" gives client-twin and client-twin-2 is taken too.
        QCOMPARE(plan.rows[2].action, ImportAction::create);
        // The first row to name Acme keeps its update; only the later one is refused.
        QCOMPARE(plan.rows[3].action, ImportAction::updateById);
        QCOMPARE(plan.rows[4].action, ImportAction::invalid);
        // Rows 0, 2 and 3 send something; the two invalid ones do not count.
        QCOMPARE(plan.sendingRows(), 3);
    }

    // French headings in another order, unknown ones listed, missing ones
    // leaving the stored values alone.
    void frenchHeadingsAndColumnsLeftOut() {
        // The headings also carry a blank and capitals, so they are matched trimmed and whatever
        // the case.
        const QByteArray file = "Téléphone ; NOM;Adresse;Couleur;Emplacements\n"
                                "+230 1;Acme;1 rue A;bleu;Hall\n";
        const ImportPlan plan = planClientImport(readCsv(file), clientContext());
        // An unknown heading is reported beside the plan and does not stop it.
        QCOMPARE(plan.unknownColumns, QStringList{"Couleur"});
        QCOMPARE(plan.rows.size(), 1);
        // Only the phone differs: zone, frequency and coordinates are kept.
        QCOMPARE(plan.rows.first().action, ImportAction::updateByName);
        QCOMPARE(whats(plan.rows.first().writes), QStringList{"Client \"Acme\""});
        // A column that is required stops the whole file, unlike an unknown one. The message uses
        // the English heading although the file is in French.
        QCOMPARE(planClientImport(readCsv("Nom;Zone\nA;B\n"), clientContext()).fileError,
                 ImportTexts::missingColumn(QStringLiteral("Address")));
    }

    // Zones and frequencies no record has, answered in the preview: Acme's
    // stored zone is zone-nord and its frequency visit-3x, so an answer
    // giving those back leaves it identical, and an empty one clears them.
    void unknownValues_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<ImportAction>>("actions");
        // One list per row. The {{}} used below is one row without problems; plain {} would hold
        // no entry for the row, and the test reads one for each.
        QTest::addColumn<QList<QStringList>>("problemColumns");
        QTest::addColumn<QStringList>("unknown");
        QStringList atlantis = acmeAsStored;
        atlantis[3] = QStringLiteral("Atlantide");
        QTest::newRow("mapped to a record") << QList<QStringList>{atlantis} << QStringList{"zone:Atlantide=zone-nord"}
                                            << QList<ImportAction>{ImportAction::skipIdentical}
                                            << QList<QStringList>{{}} << QStringList{"zone:Atlantide"};
        // An empty answer is still an answer: the zone problem goes away, and the cleared zone now
        // differs from the stored one, hence an update.
        QTest::newRow("mapped to empty: the stored zone cleared")
            << QList<QStringList>{atlantis} << QStringList{"zone:Atlantide="}
            << QList<ImportAction>{ImportAction::updateById} << QList<QStringList>{{}}
            << QStringList{"zone:Atlantide"};
        QTest::newRow("left unresolved") << QList<QStringList>{atlantis} << QStringList{}
                                         << QList<ImportAction>{ImportAction::invalid}
                                         << QList<QStringList>{{"Zone"}} << QStringList{"zone:Atlantide"};
        // The cell says ATLANTIDE, the first row Atlantide and the answer atlantide. All are one
        // value, listed once in the spelling met first.
        const QStringList newcomer{"", "Zz Neuf", "9 rue", "ATLANTIDE", "", "", "", "", "", "", ""};
        QTest::newRow("one answer for every row holding the value, case aside")
            << QList<QStringList>{atlantis, newcomer} << QStringList{"zone:atlantide=zone-nord"}
            << QList<ImportAction>{ImportAction::skipIdentical, ImportAction::create}
            << QList<QStringList>{{}, {}} << QStringList{"zone:Atlantide"};
        // The answer removes the zone problem and no other: the empty name still refuses the row.
        QTest::newRow("answered, but a row without name stays invalid")
            << QList<QStringList>{{"", "", "9 rue", "Atlantide", "", "", "", "", "", "", ""}}
            << QStringList{"zone:Atlantide=zone-nord"} << QList<ImportAction>{ImportAction::invalid}
            << QList<QStringList>{{"Name"}} << QStringList{"zone:Atlantide"};
        QStringList both = atlantis;
        both[4] = QStringLiteral("weekly");
        // The value is listed as unknown even once answered, so the preview can go on showing the
        // choice. The answer's Weekly matches weekly, and the zone left open keeps the row
        // invalid.
        QTest::newRow("the frequency answered, the zone not")
            << QList<QStringList>{both} << QStringList{"visit:Weekly=visit-3x"}
            << QList<ImportAction>{ImportAction::invalid} << QList<QStringList>{{"Zone"}}
            << QStringList{"zone:Atlantide", "visit:weekly"};
        // The answers come in the opposite order to the listed values, which changes nothing.
        QTest::newRow("both answered") << QList<QStringList>{both}
                                       << QStringList{"visit:weekly=visit-3x", "zone:Atlantide=zone-nord"}
                                       << QList<ImportAction>{ImportAction::skipIdentical} << QList<QStringList>{{}}
                                       << QStringList{"zone:Atlantide", "visit:weekly"};
        QStringList sameText = acmeAsStored;
        // The same text in two columns makes two unknown values; the answer for the zone must not
        // settle the frequency.
        sameText[3] = sameText[4] = QStringLiteral("weekly");
        QTest::newRow("an answer holds for its column only")
            << QList<QStringList>{sameText} << QStringList{"zone:weekly=zone-nord"}
            << QList<ImportAction>{ImportAction::invalid} << QList<QStringList>{{"Visit frequency"}}
            << QStringList{"zone:weekly", "visit:weekly"};
    }
    void unknownValues() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, answers);
        QFETCH(QList<ImportAction>, actions);
        QFETCH(QList<QStringList>, problemColumns);
        QFETCH(QStringList, unknown);
        const ImportPlan plan = planClientImport(clientsFile(rows), clientContext(), choicesOf(answers));
        QCOMPARE(listed(plan.unknownValues), unknown);
        // Needed before the loop, which reads the plan by the index of the input rows.
        QCOMPARE(plan.rows.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const ImportRow& row = plan.rows.at(i);
            QCOMPARE(columns(row.problems), problemColumns.at(i));
            QCOMPARE(row.action, actions.at(i));
            // Writes are present exactly when the action is one that sends.
            QCOMPARE(row.writes.isEmpty(), !sendsWrites(row.action));
            for (const CellProblem& problem : row.problems) {
                // The message must quote the cell as its own row writes it. Columns 3 and 4 of the
                // input are the zone and the frequency.
                if (problem.column == QLatin1String("Zone"))
                    QCOMPARE(problem.message, ImportTexts::unknownZone(rows.at(i).at(3)));
                if (problem.column == QLatin1String("Visit frequency"))
                    QCOMPARE(problem.message, ImportTexts::unknownVisit(rows.at(i).at(4)));
            }
        }
    }

    void machineRows_data() {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<ImportAction>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("problemColumns");
        // Type, Serial Number, Client, Location, Pending serial, Type id, Client id, Location id
        QTest::newRow("identical") << QStringList{"", "SN-1", "", "", "", "mt-a", "client-acme", "site:client-acme:hall"}
                                   << ImportAction::skipIdentical << "SN-1" << QStringList{};
        // Type, client and location are found by name, ACME and hall in another case than stored.
        QTest::newRow("by names when ids are empty: identical")
            << QStringList{"Espresso", "SN-1", "ACME", "hall", "", "", "", ""} << ImportAction::skipIdentical
            << "SN-1" << QStringList{};
        // The two dashes ask for no location. SN-1 stands in the hall, so this is a change and not
        // an identical row.
        QTest::newRow("moved to no location: update")
            << QStringList{"", "SN-1", "", "--", "", "mt-a", "client-acme", ""} << ImportAction::updateById
            << "SN-1" << QStringList{};
        // The temporary serial joins the type id, the client id and the last part of the location
        // id.
        QTest::newRow("no serial: the temporary one the form would give")
            << QStringList{"", "", "", "", "", "mt-a", "client-acme", "site:client-acme:hall"}
            << ImportAction::create << "uid:mt-a:client-acme:hall" << QStringList{};
        QTest::newRow("unknown type, client and location named")
            << QStringList{"Vending", "SN-9", "Nobody", "", "", "", "", ""} << ImportAction::invalid << "SN-9"
            << QStringList{"Type", "Client"};
        // The location is looked for among the client's own, where Roof is not. The empty type is
        // no problem.
        QTest::newRow("a location the client lacks")
            << QStringList{"", "SN-9", "", "Roof", "", "", "client-acme", ""} << ImportAction::invalid << "SN-9"
            << QStringList{"Location"};
        // The problem falls on the location id, the cell that was filled in, not on the empty
        // client.
        QTest::newRow("a location without client")
            << QStringList{"", "SN-9", "", "", "", "", "", "site:client-acme:hall"} << ImportAction::invalid
            << "SN-9" << QStringList{"Location id"};
        QTest::newRow("a serial in the bin") << QStringList{"", "SN-OLD", "", "", "", "", "", ""}
                                             << ImportAction::invalid << "SN-OLD" << QStringList{"Serial Number"};
    }
    void machineRows() {
        QFETCH(QStringList, row);
        QFETCH(ImportAction, action);
        QFETCH(QString, label);
        QFETCH(QStringList, problemColumns);
        const ImportPlan plan = planMachineImport(readCsv(csvDocument(machineHeader(), {row})), machineContext());
        QVERIFY2(plan.fileError.isEmpty(), qPrintable(plan.fileError));
        QCOMPARE(plan.rows.size(), 1);
        QCOMPARE(columns(plan.rows.first().problems), problemColumns);
        QCOMPARE(plan.rows.first().action, action);
        QCOMPARE(plan.rows.first().label, label);
        // A machine row sends one write or none, since a machine has no records of its own to add.
        QCOMPARE(plan.rows.first().writes.size(), sendsWrites(action) ? 1 : 0);
    }

    void duplicateSerialsInOneFile() {
        // The last two rows are empty cells, not blank lines, so they are read. With no serial,
        // type or client, both get the same temporary serial; the third row takes it and the
        // fourth is refused.
        const QList<QStringList> rows{{"", "SN-5", "", "", "", "", "", ""},
                                      {"", "SN-5", "", "", "", "mt-a", "", ""},
                                      {"", "", "", "", "", "", "", ""},
                                      {"", "", "", "", "", "", "", ""}};
        const ImportPlan plan = planMachineImport(readCsv(csvDocument(machineHeader(), rows)), machineContext());
        QCOMPARE(plan.rows[0].action, ImportAction::create);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        QCOMPARE(plan.rows[1].problems, (QList<CellProblem>{{"Serial Number", ImportTexts::duplicateSerial("SN-5", 2)}}));
        QCOMPARE(plan.rows[2].label, QStringLiteral("uid:mt-default:generic:default"));
        QCOMPARE(plan.rows[3].action, ImportAction::invalid);
    }

private:
    static QStringList machineHeader() {
        return {"Type", "Serial Number", "Client", "Location", "Pending serial", "Type id", "Client id",
                "Location id"};
    }
    // SN-1 matches the first machine row and SN-OLD is in the bin. The clients are those of the
    // client tests, so that Acme and its hall can be found.
    static MachineImportContext machineContext() {
        Machine stored;
        stored.serialNumber = QStringLiteral("SN-1");
        stored.machineTypeId = QStringLiteral("mt-a");
        stored.clientId = QStringLiteral("client-acme");
        stored.locationId = QStringLiteral("site:client-acme:hall");
        Machine binned;
        binned.serialNumber = QStringLiteral("SN-OLD");
        binned.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
        MachineType type;
        type.machineTypeId = QStringLiteral("mt-a");
        type.name = QStringLiteral("Espresso");
        return {{stored, binned}, {type}, clientContext().clients};
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "test_csv_import.moc"
