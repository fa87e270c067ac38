// The CSV import against the reference server. The demo data exported
// (clients with their locations, machines) and imported into a server that
// holds only the same catalogue gives the same records; the same files
// again send nothing. A file with invalid rows imports the valid ones,
// names the invalid cells, and a second run creates nothing. Cancel in the
// clients pane's dialog stops after the write in flight and lists what was
// sent: a client created without its locations is reported so. A zone or
// visit frequency no record has, answered in the dialog, sends its rows
// with the zone chosen, or without frequency for "Leave empty".
#include "accessibility_checks.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/clients/client_csv.h"
#include "domain/clients/clients_list_rules.h"
#include "domain/export/csv_document.h"
#include "domain/import/import_controller.h"
#include "domain/import/import_texts.h"
#include "domain/l10n/translations.h"
#include "domain/machines/machine_export.h"
#include "domain/machines/machine_lookups.h"
#include "domain/status/load_state.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "scripted_questions.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/clients/clients_list_content.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/csv_import_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Imports CSV files into running server processes, partly by calling an ImportController directly
// and partly through CsvImportDialog, and compares the server's records with what the file should
// give. An import has two steps: prepare reads the file into a plan with an action for each row,
// and run sends the rows that need it; the dialog stops at the preview between the two. The tests
// share one demo server and leave records on it, so they count from a size read at their start,
// while the round trip also starts an empty server. The helpers turn records into strings that can
// be sorted and compared between servers.
std::unique_ptr<ApiService> connectedApi(const Sandbox& sandbox, const QString& storeName) {
    auto api = std::make_unique<ApiService>(SecureStore(storeName));
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), sandbox.apiUrl}})));
    runTask(api->setApiKey(QString::fromUtf8(sandbox.key)));
    return api;
}

// What a client record says, the server's counts aside; live locations only.
QString clientText(const Client& client) {
    QStringList locations;
    // Deleted locations are left out and the rest sorted, so neither the bin nor the server's
    // order makes two equal clients differ.
    for (const ClientLocation& location : client.locations) {
        if (!location.isDeleted())
            locations.append(location.locationId + QLatin1Char('=') + location.description);
    }
    locations.sort();
    // Works on a copy, as the argument is const. The three machine counts are zeroed because the
    // clients are compared before any machine is imported: the demo's counts could not match
    // there.
    Client bare = client;
    bare.locations.clear();
    bare.machineCount = bare.criticalMachineCount = bare.frictionMachineCount = 0;
    return QString::fromUtf8(bare.toJsonBytes()) + locations.join(QLatin1Char('|'));
}

// Covers the four values the round trip compares: serial number, type, client and location. A
// missing value becomes an empty part, so a machine S1 of type T without client or location reads
// S1|T||.
QString machineText(const Machine& machine) {
    return QStringList{machine.serialNumber, machine.machineTypeId.value_or(QString()),
                       machine.clientId.value_or(QString()), machine.locationId.value_or(QString())}
        .join(QLatin1Char('|'));
}

// Works for any record type with isDeleted() and keeps the order. The round trip calls it as
// ::live, because a local set there has the same name.
template <typename T> QList<T> live(const QList<T>& records) {
    QList<T> kept;
    for (const T& record : records) {
        if (!record.isDeleted())
            kept.append(record);
    }
    return kept;
}

// The invalid rows of a plan, for a failure message.
QString invalidRows(const ImportPlan& plan) {
    // One line per problem, so a row with two bad cells gives two. The three texts go into a
    // single arg call, which keeps a percent sign in a label or message from being taken for a
    // placeholder.
    QStringList out;
    for (const ImportRow& row : plan.rows) {
        if (row.action == ImportAction::invalid) {
            for (const CellProblem& problem : row.problems)
                out.append(QStringLiteral("%1 %2: %3 %4").arg(row.rowNumber).arg(row.label, problem.column, problem.message));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// True when the file opened and took every byte; a failed write returns -1, which no size equals.
// The file is closed as the function ends, so the dialog can read it afterwards.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Shown, once its preview is there.
bool showPreview(CsvImportDialog& dialog) {
    // Returns false if the window isn't exposed or the preview stage isn't reached within ten
    // seconds. Callers wrap it in QVERIFY, since a macro that returns early can't be used in a
    // function returning bool.
    dialog.show();
    ImportController* import = dialog.controller();
    return QTest::qWaitForWindowExposed(&dialog) &&
           QTest::qWaitFor([import] { return import->stage() == ImportController::Stage::preview; }, 10000);
}

// Prepares and then sends in one go, for tests that need no stop at the preview. A preparation
// error marks the test failed and leaves before run; the caller still goes on to its next line.
// The same controller can be used again, as the test with invalid rows does.
void runImport(ImportController& import, const QByteArray& file) {
    runTask(import.prepare(file));
    QVERIFY2(import.error().isEmpty(), qPrintable(import.error()));
    runTask(import.run());
}

} // namespace

// Slots run in the order declared here, so the round trip reads the demo data before the later
// tests add their clients to it.
class TestCsvImportE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void roundTripIntoAnEmptyServer();
    void invalidRowsAreListedAndTheValidOnesImported();
    void cancelInTheDialogReportsWhatWasSent();
    void unknownValuesAnsweredInTheDialog();
    void previewScreenshots_data();
    void previewScreenshots();

private:
    std::unique_ptr<Sandbox> m_demo;
    // Talks to the server in m_demo and is released before it. The tests use it to read back the
    // stored records, also in the pane test, where the import itself goes through another service.
    std::unique_ptr<ApiService> m_demoApi;
};

void TestCsvImportE2e::initTestCase() {
    isolateTestEnvironment("test_csv_import_e2e");
    installTranslations(QLocale(QStringLiteral("en")));
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY(m_demo->started());
    m_demoApi = connectedApi(*m_demo, QStringLiteral("tavo_plin_test_import_demo"));
}

// The registry holds the service the pane test put there. It and m_demoApi go before the server
// both of them point at.
void TestCsvImportE2e::cleanupTestCase() {
    ServiceRegistry::instance().clear();
    m_demoApi.reset();
    m_demo.reset();
}

void TestCsvImportE2e::roundTripIntoAnEmptyServer() {
    const QList<Client> clients = runTask(m_demoApi->getClients());
    const QList<Zone> zones = runTask(m_demoApi->getZones());
    const QList<VisitDefinition> visits = runTask(m_demoApi->getVisitDefinitions());
    const QList<MachineType> types = runTask(m_demoApi->getMachineTypes());
    const QList<Machine> machines = runTask(m_demoApi->getMachines());
    // What the two lists export: the clients shown, the machines shown.
    const QList<Client> shownClients = filterClients(clients, ClientFilter{});
    // The export is built in memory with the header and row functions rather than by a click, so
    // the test needs no file and no page.
    const QByteArray clientsFile = csvDocument(clientsCsvHeader(), clientsCsvRows(shownClients, zones));
    const QList<Machine> shownMachines = live(machines);
    const QByteArray machinesFile =
        csvDocument(machineExportHeader(), machineExportRows(shownMachines, MachineReferences(types, clients)));

    // Another company's server: the same catalogue, no client, no machine.
    Sandbox empty({QStringLiteral("--seed"), QStringLiteral("none")});
    QVERIFY(empty.started());
    const auto api = connectedApi(empty, QStringLiteral("tavo_plin_test_import_empty"));
    // Proves the second server starts without clients, so each client found there later came from
    // the import.
    QVERIFY(runTask(api->getClients()).isEmpty());
    // Zones, visit frequencies and machine types are copied under their own identifiers. The
    // records are compared by those identifiers, so newly made ones would make every reference
    // differ.
    for (const Zone& zone : zones) {
        const ZoneCreate create{zone.zoneId, zone.name};
        runTask(api->createZone(create));
    }
    for (const VisitDefinition& visit : visits) {
        const VisitDefinitionCreate create{visit.visitId, visit.type, visit.timesPerWeek, visit.selectedDays};
        runTask(api->createVisitDefinition(create));
    }
    for (const MachineType& type : types) {
        const MachineTypeCreate create{type.machineTypeId, type.name, {}};
        runTask(api->createMachineType(create));
    }

    // A client whose zone the catalogue lacks (the demo data has a few)
    // cannot be made again: the import names that cell and sends nothing.
    QSet<QString> zoneIds;
    for (const Zone& zone : zones)
        zoneIds.insert(zone.zoneId);
    QStringList expected;
    QSet<QString> importable;
    int dangling = 0;
    for (const Client& client : shownClients) {
        // A client without any zone passes; one with a zone missing from the catalogue is counted
        // and kept out of both the expected texts and the importable identifiers, which later
        // decide which machines can be placed.
        if (client.zoneId && !zoneIds.contains(*client.zoneId)) {
            ++dangling;
            continue;
        }
        expected.append(clientText(client));
        importable.insert(client.clientId);
    }
    // Without this an import that wrote nothing would match an empty expectation.
    QVERIFY(!expected.isEmpty());
    ImportController clientImport(api.get(), ImportKind::clients);
    runImport(clientImport, clientsFile);
    // The invalid rows must be exactly the dangling clients. QVERIFY2 is used so that a failure
    // prints the rows and their problems instead of two numbers.
    QVERIFY2(clientImport.plan().rowsWith(ImportAction::invalid) == dangling,
             qPrintable(invalidRows(clientImport.plan())));
    QCOMPARE(clientImport.plan().rowsWith(ImportAction::create), int(expected.size()));
    QCOMPARE(clientImport.resultsWith(ImportRowResult::Outcome::written), int(expected.size()));
    QStringList imported;
    for (const Client& client : runTask(api->getClients()))
        imported.append(clientText(client));
    expected.sort();
    imported.sort();
    QCOMPARE(imported, expected);

    // A machine whose client or location is in the bin, or was not made
    // again, has no record to point to over there.
    QSet<QString> live;
    // Collects the locations that are not deleted and whose client isn't either. A location under
    // a deleted client therefore counts as gone, even if it isn't marked so itself.
    for (const Client& client : ::live(clients)) {
        for (const ClientLocation& location : ::live(client.locations))
            live.insert(location.locationId);
    }
    const MachineReferences references(types, clients);
    QStringList expectedMachines;
    QStringList refused;
    for (const Machine& machine : shownMachines) {
        // Null both for a machine without client and for one whose client isn't in the list;
        // placed tells the two cases apart by looking at clientId again.
        const Client* client = machine.clientId ? references.client(*machine.clientId) : nullptr;
        const bool typed = !machine.machineTypeId || references.machineType(*machine.machineTypeId) != nullptr;
        // With a client, that client must have been imported and the location must be absent or
        // live. Without a client, the machine is accepted if it names no location either. A
        // machine in storage, with neither, is placed; one with a location alone is refused.
        const bool placed = machine.clientId ? client != nullptr && importable.contains(client->clientId) &&
                                                   (!machine.locationId || live.contains(*machine.locationId))
                                             : !machine.locationId;
        const bool placeable = typed && placed;
        (placeable ? expectedMachines : refused).append(machineText(machine));
    }
    // Machines come second because their rows refer to clients and locations, which the first
    // import has to have created.
    ImportController machineImport(api.get(), ImportKind::machines);
    runImport(machineImport, machinesFile);
    QVERIFY2(machineImport.plan().rowsWith(ImportAction::invalid) == int(refused.size()),
             qPrintable(invalidRows(machineImport.plan())));
    QCOMPARE(machineImport.resultsWith(ImportRowResult::Outcome::written), int(expectedMachines.size()));
    QStringList importedMachines;
    for (const Machine& machine : runTask(api->getMachines()))
        importedMachines.append(machineText(machine));
    expectedMachines.sort();
    importedMachines.sort();
    QCOMPARE(importedMachines, expectedMachines);

    // The same files again: everything is there already.
    runTask(clientImport.prepare(clientsFile));
    QCOMPARE(clientImport.plan().rowsWith(ImportAction::skipIdentical), int(expected.size()));
    QCOMPARE(clientImport.plan().sendingRows(), 0);
    // Preparing is enough here: a plan with no row to send shows that the import found every
    // record in place, or refused it, without running it.
    runTask(machineImport.prepare(machinesFile));
    QCOMPARE(machineImport.plan().sendingRows(), 0);
}

void TestCsvImportE2e::invalidRowsAreListedAndTheValidOnesImported() {
    // The headers are French although the interface is in English, and the file uses semicolons
    // and a decimal comma, so the import has to cope with all three. The first header must not
    // begin with a digit or a letter from A to F, which the compiler would read as part of the
    // escape before it.
    const QByteArray file = "\xEF\xBB\xBFNom;Adresse;Zone;Emplacements;Latitude;Remarque\r\n"
                            "Zz Import Un;1 rue du Port;;\"Accueil\r\nÉtage 2\";-20,16;ok\r\n"
                            "Zz Import Deux;;;;;sans adresse\r\n"
                            "Zz Import Trois;3 rue;Atlantide;;;zone inconnue\r\n"
                            "Zz Import Quatre;4 rue;;;nord;coordonnée illisible\r\n"
                            "zz import un;1 bis;;;;deux fois\r\n"
                            "Zz Import Cinq;5 rue;;;;ok\r\n";
    const int before = int(runTask(m_demoApi->getClients()).size());
    ImportController import(m_demoApi.get(), ImportKind::clients);
    runImport(import, file);
    // A column the import doesn't know is reported and otherwise ignored: the rows marked ok carry
    // a value in it and are still imported.
    QCOMPARE(import.plan().unknownColumns, QStringList{"Remarque"});
    QList<int> invalidLines;
    for (const ImportRow& row : import.plan().rows) {
        if (row.action == ImportAction::invalid) {
            invalidLines.append(row.rowNumber);
            // Each bad row has one fault: row 3 lacks the address, row 4 names an unknown zone,
            // row 5 has a latitude that is no number, and row 6 repeats the name of row 2 in
            // another case.
            QCOMPARE(row.problems.size(), 1);
        }
    }
    // Rows as a spreadsheet numbers them, whatever line breaks their cells hold.
    QCOMPARE(invalidLines, (QList<int>{3, 4, 5, 6}));
    // Six data rows less four invalid ones leave two results; an invalid row gets none.
    QCOMPARE(import.results().size(), 2);
    QCOMPARE(import.resultsWith(ImportRowResult::Outcome::written), 2);

    const QList<Client> after = runTask(m_demoApi->getClients());
    QCOMPARE(int(after.size()), before + 2);
    const auto one = std::find_if(after.cbegin(), after.cend(),
                                  [](const Client& c) { return c.clientId == QLatin1String("client-zzimportun"); });
    QVERIFY(one != after.cend());
    // "-20,16" in the file must arrive as -20.16, and the quoted cell with a line break as two
    // locations.
    QCOMPARE(one->latitude, std::optional<double>(-20.16));
    QCOMPARE(locationCount(*one), 2);

    // The two clients now exist and are skipped as identical, while the four bad rows stay bad,
    // the repeated name among them. With no row left to send, the results are empty and the count
    // is unchanged.
    runImport(import, file);
    QCOMPARE(import.plan().rowsWith(ImportAction::skipIdentical), 2);
    QCOMPARE(import.plan().rowsWith(ImportAction::invalid), 4);
    QVERIFY(import.results().isEmpty());
    QCOMPARE(int(runTask(m_demoApi->getClients()).size()), before + 2);
}

void TestCsvImportE2e::cancelInTheDialogReportsWhatWasSent() {
    // The pane gets its service through the registry, so one is registered here for the same
    // server, with a store name of its own.
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_import_pane"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(api->setApiKey(QString::fromUtf8(m_demo->key)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clients.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Name,Address,Locations\n"
               "Zz Cancel A,1 rue,\"Hall\nCave\"\n"
               "Zz Cancel B,2 rue,\n"
               "Zz Cancel C,3 rue,Bar\n");
    // Closing flushes the buffered text to disk before the dialog opens the file by its path.
    file.close();

    PanePage page(QStringLiteral("/clients"));
    page.resize(1280, 800);
    page.show();
    auto* pane = qobject_cast<ClientsListContent*>(page.pane());
    QVERIFY(pane);
    QVERIFY(QTest::qWaitFor([pane] { return !pane->loadState()->showsProgress(); }, 10000));
    const int before = int(pane->allClients().size());
    // Queued before the click, since the button asks for a file at once. The request is checked
    // afterwards by its dialog name.
    scriptedQuestions().chooseNext(path);
    auto* importButton = page.findChild<QPushButton*>(QStringLiteral("importCsvButton"));
    QVERIFY(importButton);
    QTest::mouseClick(importButton, Qt::LeftButton);
    QCOMPARE(scriptedQuestions().lastOpenRequest().dialogName, QStringLiteral("importCsvFileDialog"));
    CsvImportDialog* dialog = nullptr;
    // The lambda stores the dialog as well as testing for it, so the pointer is set as soon as the
    // wait succeeds.
    QVERIFY(QTest::qWaitFor([&dialog] { return (dialog = shownDialog<CsvImportDialog>()) != nullptr; }, 5000));
    ImportController* import = dialog->controller();
    QVERIFY(QTest::qWaitFor([import] { return import->stage() == ImportController::Stage::preview; }, 10000));
    QCOMPARE(import->plan().sendingRows(), 3);
    // Every control named for a screen reader, the tables' cells exposed;
    // the keyboard lands on Import once the preview is there.
    QCOMPARE(unnamedControls(dialog), QStringList());
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("importStartButton"));
    QTRY_COMPARE(dialog->focusWidget(), start);
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("importCancelButton"));
    QVERIFY(start->isEnabled());
    // The first client's creation is in flight once Import is pressed.
    QTest::keyClick(start, Qt::Key_Space);
    QCOMPARE(import->stage(), ImportController::Stage::running);
    // No wait stands between the start and this click, so the first write is still open when
    // Cancel arrives. The import then reports that it is cancelling and doesn't finish until that
    // write is done.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(import->isCancelling());
    // Escape, as Cancel, closes nothing while a write is in flight.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible()); // nothing closes while a write is in flight
    QVERIFY(QTest::qWaitFor([import] { return import->stage() == ImportController::Stage::finished; }, 10000));
    QVERIFY(import->wasCancelled());
    // Unlike invalid rows, rows that were held back by the cancel do get a result, marked notSent,
    // so all three sendable rows are accounted for.
    QCOMPARE(import->results().size(), 3);
    // The row in flight is finished, its locations with it; nothing after it is sent.
    const ImportRowResult first = import->results().first();
    QCOMPARE(first.outcome, ImportRowResult::Outcome::written);
    QCOMPARE(first.missing, QStringList());
    QCOMPARE(import->results().at(1).outcome, ImportRowResult::Outcome::notSent);
    QCOMPARE(import->results().at(2).outcome, ImportRowResult::Outcome::notSent);
    // The result list shows it, row by row.
    auto* results = dialog->findChild<QTableView*>(QStringLiteral("importResultTable"));
    QVERIFY(results->isVisible());
    QCOMPARE(results->model()->rowCount(), 3);
    // The first column shows the row number in the file. The header is row 1, so the second
    // client, at model index 1, is row 3.
    QCOMPARE(results->model()->index(1, 0).data().toString(), QStringLiteral("3"));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("importCloseButton")), Qt::LeftButton);
    // The list reloads with the one client that reached the server.
    QVERIFY(QTest::qWaitFor([pane, before] { return int(pane->allClients().size()) == before + 1; }, 10000));
    const QList<Client> stored = runTask(m_demoApi->getClients());
    const auto made = std::find_if(stored.cbegin(), stored.cend(),
                                   [](const Client& c) { return c.name == QLatin1String("Zz Cancel A"); });
    QVERIFY(made != stored.cend());
    QCOMPARE(locationCount(*made), 2);
    // The server itself must not know the second client; the dialog's notSent alone would be just
    // the import's own account.
    QVERIFY(std::none_of(stored.cbegin(), stored.cend(),
                         [](const Client& c) { return c.name.startsWith(QLatin1String("Zz Cancel B")); }));
}

void TestCsvImportE2e::unknownValuesAnsweredInTheDialog() {
    const QList<Zone> zones = live(runTask(m_demoApi->getZones()));
    QVERIFY(!zones.isEmpty());
    const Zone chosen = zones.last();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clients.csv"));
    // Row A has an unknown zone, row B an unknown zone and frequency, row C an unknown frequency,
    // and the last row an unknown zone and no name. Row B writes the zone in lower case with a
    // trailing space, to be treated as the same value as in row A.
    QVERIFY(writeFile(path, "Nom;Adresse;Zone;Fréquence de visite\n"
                            "Zz Inconnu A;1 rue;Atlantide;\n"
                            "Zz Inconnu B;2 rue;atlantide ;hebdo\n"
                            "Zz Inconnu C;3 rue;;hebdo\n"
                            ";4 rue;Atlantide;\n"));

    CsvImportDialog dialog(m_demoApi.get(), ImportKind::clients, path);
    QVERIFY(showPreview(dialog));
    ImportController* import = dialog.controller();
    QCOMPARE(import->plan().rowsWith(ImportAction::invalid), 4);
    auto* zoneBox = dialog.findChild<QComboBox*>(QStringLiteral("importUnknownChoice0"));
    auto* visitBox = dialog.findChild<QComboBox*>(QStringLiteral("importUnknownChoice1"));
    QVERIFY(zoneBox && visitBox);
    // Two boxes and no third: the spellings "Atlantide" and "atlantide " share one question, and
    // so do the two rows with hebdo.
    QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("importUnknownChoice2")));
    QCOMPARE(zoneBox->accessibleName(), QStringLiteral("Zone \"Atlantide\":"));
    QCOMPARE(visitBox->accessibleName(), QStringLiteral("Visit frequency \"hebdo\":"));
    QCOMPARE(unnamedControls(&dialog), QStringList());
    // Nothing to send yet: the keyboard starts on the first choice.
    auto* start = dialog.findChild<QPushButton*>(QStringLiteral("importStartButton"));
    QVERIFY(!start->isEnabled());
    QTRY_COMPARE(dialog.focusWidget(), zoneBox);
    auto* preview = dialog.findChild<QTableView*>(QStringLiteral("importPreviewTable"));
    QVERIFY(preview->model()->index(0, 3).data().toString().contains(QStringLiteral("pick one above")));
    // Row B names its two problems on two lines; row C has one.
    QHeaderView* rows = preview->verticalHeader();
    QVERIFY(rows->sectionSize(1) > rows->sectionSize(2));

    // The zone chosen from the list; "Leave empty", next after "Choose…", by the keyboard.
    const int zoneIndex = zoneBox->findData(chosen.zoneId);
    // Index 0 is "Choose…" and index 1 "Leave empty", so a real zone starts at 2; findData gives
    // -1 if the zone isn't offered.
    QVERIFY(zoneIndex > 1);
    QCOMPARE(zoneBox->itemText(zoneIndex), chosen.name);
    // The plan follows the selection at once, as the summary and the table are read without
    // waiting. Row A becomes a creation; B and C still lack a frequency and the last row a name,
    // which gives 1 and 3.
    zoneBox->setCurrentIndex(zoneIndex);
    auto* summary = dialog.findChild<QLabel*>(QStringLiteral("importSummary"));
    QCOMPARE(summary->text(), ImportTexts::planSummary(1, 0, 0, 3)); // the others wait for the frequency
    QCOMPARE(preview->model()->index(0, 1).data().toString(), ImportTexts::actionCreate());
    QVERIFY(preview->model()->index(0, 3).data().toString().isEmpty());
    QTest::keyClick(&dialog, Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), visitBox);
    // One step down from "Choose…" lands on "Leave empty". That answers the frequency for B and C
    // together, so three rows can be created and the nameless one remains.
    QTest::keyClick(visitBox, Qt::Key_Down);
    QCOMPARE(visitBox->currentText(), ImportTexts::leaveEmpty());
    // The row without name stays invalid, whatever its zone.
    QCOMPARE(summary->text(), ImportTexts::planSummary(3, 0, 0, 1));
    // Row B, valid now, is back to one line.
    QCOMPARE(rows->sectionSize(1), rows->sectionSize(2));
    QVERIFY(start->isEnabled());

    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([import] { return import->stage() == ImportController::Stage::finished; }, 10000));
    QCOMPARE(import->resultsWith(ImportRowResult::Outcome::written), 3);
    // Keyed by name, because the file gives these clients no identifier.
    QHash<QString, Client> stored;
    for (const Client& client : runTask(m_demoApi->getClients()))
        stored.insert(client.name, client);
    QCOMPARE(stored.value(QStringLiteral("Zz Inconnu A")).zoneId, std::optional<QString>(chosen.zoneId));
    QCOMPARE(stored.value(QStringLiteral("Zz Inconnu B")).zoneId, std::optional<QString>(chosen.zoneId));
    QCOMPARE(stored.value(QStringLiteral("Zz Inconnu B")).visitId, std::optional<QString>());
    // Checked first because value() returns a default client for an unknown name, and its empty
    // zone would pass the next line.
    QVERIFY(stored.contains(QStringLiteral("Zz Inconnu C")));
    QCOMPARE(stored.value(QStringLiteral("Zz Inconnu C")).zoneId, std::optional<QString>());
}

// Supplies a language and a dark flag for each run of the screenshot test, under a tag that names
// its files.
void TestCsvImportE2e::previewScreenshots_data() {
    addLookRows();
}

// The preview of a file mixing every action, and its result, for a look by eye.
void TestCsvImportE2e::previewScreenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    applyLook(language, dark);
    const QString suffix = QString::fromLatin1(QTest::currentDataTag());
    const QList<Client> clients = filterClients(runTask(m_demoApi->getClients()), ClientFilter{});
    const QList<Zone> zones = runTask(m_demoApi->getZones());
    // Three clients are exported as they stand, to be recognised as already there. The count of
    // one invalid row further down relies on all three being valid.
    QList<QStringList> rows = clientsCsvRows(clients.mid(0, 3), zones);
    for (QStringList& row : rows)
        row.append(QStringLiteral("ok"));
    // Column 2 is the address. Changing it in the second row turns that client into an update.
    rows[1][2] = QStringLiteral("12 rue Neuve, Port-Louis");
    // The tag in the name gives each look a new client to create; a fixed name would already be on
    // the server from the look before. Both added rows have 12 cells, the 11 of the export and the
    // extra Notes column.
    rows.append({QString(), QStringLiteral("Zz Aperçu ") + suffix, QStringLiteral("8 quai Sud"), QString(),
                 QString(), QString(), QString(), QStringLiteral("-20,1"), QStringLiteral("57,5"),
                 QStringLiteral("Accueil\nÉtage 1"), QString(), QString()});
    // Several cells are bad here, the missing name and the latitude among them, yet the plan
    // counts it as one invalid row.
    rows.append({QString(), QString(), QString(), QStringLiteral("Atlantide"), QStringLiteral("weekly"), QString(),
                 QString(), QStringLiteral("nord"), QString(), QString(), QString(), QString()});
    QStringList header = clientsCsvHeader();
    header.append(QStringLiteral("Notes"));
    const QByteArray file = csvDocument(header, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clients-") + suffix + QStringLiteral(".csv"));
    QVERIFY(writeFile(path, file));

    CsvImportDialog dialog(m_demoApi.get(), ImportKind::clients, path);
    QVERIFY(showPreview(dialog));
    ImportController* import = dialog.controller();
    QCOMPARE(import->plan().rowsWith(ImportAction::invalid), 1);
    // Lets pending layout and paint events run, so the picture shows the finished preview; the
    // same is done before the picture of the result.
    QCoreApplication::processEvents();
    QVERIFY(dialog.grab().save(screenshotPath(QStringLiteral("import_preview_") + suffix)));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("importStartButton")), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([import] { return import->stage() == ImportController::Stage::finished; }, 10000));
    QCoreApplication::processEvents();
    QVERIFY(dialog.grab().save(screenshotPath(QStringLiteral("import_result_") + suffix)));
    // Puts back the light theme and English after this look, as both are set for the whole
    // application and would otherwise stay.
    if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("fr_dark")) {
        Theme::apply(*qApp, Theme::Mode::Light);
        installTranslations(QLocale(QStringLiteral("en")));
    }
}

QTEST_MAIN(TestCsvImportE2e)
#include "test_csv_import.moc"
