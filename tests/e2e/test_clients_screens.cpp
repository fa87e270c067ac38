// The clients list and the client form against the reference server with
// its demo data: a client is created with two locations by typing in the
// form beside the list, found by the search, exported, and the exported file
// read back; the server holds the client and its locations. A client whose
// zone, visit frequency and coordinates are cleared in the form loses them
// on the server, which keeps whatever an update leaves out.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/import/csv_reader.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/clients/client_form_content.h"
#include "ui/clients/client_info_fields.h"
#include "ui/clients/clients_list_content.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/dependency_combo_box.h"
#include "ui/widgets/csv_export.h"
#include "ui/widgets/notices.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Starts one server process seeded with demo data, registers an ApiService pointed at it, and lets
// both tests drive a real clients page against it. Each test acts through the widgets, waits on
// the event loop for the pane or form to settle, then asks the server through ApiService what it
// stored. The two tests share the server and the registry, and the clients they make stay there,
// so each uses an identifier of its own and the first compares counts with one read at its start.
class TestClientsScreensE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void createWithTwoLocationsThenExport();
    void clearedReferencesReachTheServer();

private:
    std::unique_ptr<Sandbox> m_demo;
};

// Qt Test runs this before the tests and skips them if it fails. The order matters: the server
// must have started before its address and key can be handed to the service.
void TestClientsScreensE2e::initTestCase() {
    isolateTestEnvironment("test_clients_screens_e2e");
    installTranslations(QLocale(QStringLiteral("en")));
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY(m_demo->started());
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_clients_e2e"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(api->setApiKey(QString::fromUtf8(m_demo->key)));
}

// The registry is emptied first, while the server its ApiService points at still exists; the reset
// then ends the Sandbox.
void TestClientsScreensE2e::cleanupTestCase() {
    ServiceRegistry::instance().clear();
    m_demo.reset();
}

void TestClientsScreensE2e::createWithTwoLocationsThenExport() {
    PanePage page(QStringLiteral("/clients"));
    page.resize(1280, 800);
    page.show();
    auto* pane = qobject_cast<ClientsListContent*>(page.pane());
    QVERIFY(pane);
    // qWaitFor keeps the event loop running, so the load can go on while the test waits. A count
    // taken before the load ends would make the later comparison with before + 1 meaningless.
    QVERIFY(QTest::qWaitFor([pane] { return !pane->loadState()->showsProgress(); }, 10000));
    const int before = int(pane->allClients().size());
    QVERIFY(before > 0);

    QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("newClientButton")), Qt::LeftButton);
    auto* form = qobject_cast<ClientFormContent*>(pane->form());
    QVERIFY(form);
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 10000));
    // The comma and the quotes are there for the export, as CSV has to quote both. They also
    // exercise the identifier: lower case, with spaces and punctuation dropped, gives zzexporttest
    // after the client- prefix.
    QTest::keyClicks(form->fields()->nameEdit(), QStringLiteral("Zz Export, \"Test\""));
    QTest::keyClicks(form->fields()->addressEdit(), QStringLiteral("7 rue du Quai"));
    QTest::keyClicks(form->fields()->phoneEdit(), QStringLiteral("+230 5999 0000"));
    QTest::mouseClick(form->fields()->primaryButton(), Qt::LeftButton);
    // The move to the second tab is the sign that the creation went through, so the notice and the
    // identifier can be read right after it without another wait.
    QTRY_COMPARE_WITH_TIMEOUT(form->tabs()->currentIndex(), 1, 10000);
    QCOMPARE(Notices::lastText(), QStringLiteral("Client created"));
    const QString id = form->clientId();
    QCOMPARE(id, QStringLiteral("client-zzexporttest"));
    QTRY_COMPARE_WITH_TIMEOUT(int(pane->allClients().size()), before + 1, 10000);

    auto* add = form->findChild<QLineEdit*>(QStringLiteral("newLocation"));
    // The box emptying itself marks a location as accepted. Without that wait the second setText
    // could overwrite a text still being handled.
    for (const QString& site : {QStringLiteral("Rez-de-chaussée"), QStringLiteral("1er étage")}) {
        add->setText(site);
        QTest::keyClick(add, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(add->text().isEmpty(), 10000);
    }
    QCOMPARE(form->locations().size(), 2);
    QCOMPARE(form->locations().first().description, QStringLiteral("1er étage"));

    // The server has both locations, under the identifiers the form gave them.
    ApiService* api = ServiceRegistry::instance().find<ApiService>();
    const QList<Client> clients = runTask(api->getClients());
    const auto stored =
        std::find_if(clients.cbegin(), clients.cend(), [&](const Client& c) { return c.clientId == id; });
    QVERIFY(stored != clients.cend());
    // Sorted, so the order in which the server returns locations doesn't matter. The identifiers
    // are built from the client's and the description: "1er étage" becomes 1er-etage, with the
    // accent gone and a hyphen for the space.
    QStringList ids;
    for (const ClientLocation& location : stored->locations)
        ids.append(location.locationId);
    ids.sort();
    QCOMPARE(ids,
             (QStringList{"site:client-zzexporttest:1er-etage", "site:client-zzexporttest:rez-de-chaussee"}));

    // Refresh so the list counts the locations, search, export, read back.
    QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("refreshButton")), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([pane] { return !pane->loadState()->showsProgress(); }, 10000));
    // Typed in lower case against a name starting "Zz Export", so the search has to ignore case,
    // and it must leave this one client for the export.
    QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("clientSearch")), QStringLiteral("zz export"));
    QCOMPARE(pane->shownClients().size(), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clients.csv"));
    // The answer to the file question is queued before the click that raises it. The file is
    // opened straight after the click, so the export has to be complete when mouseClick returns.
    scriptedQuestions().chooseNext(path);
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("exportCsvButton")), Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // These three bytes are the UTF-8 byte order mark. The header check below expects a plain
    // "Id", so readCsv must drop the mark.
    QVERIFY(data.startsWith("\xEF\xBB\xBF"));
    // Read back as the import reads it: the locations in one cell, a line each.
    const CsvTable table = readCsv(data);
    QCOMPARE(table.header, (QStringList{"Id", "Name", "Address", "Zone", "Visit frequency", "Phone", "Email",
                                        "Latitude", "Longitude", "Locations", "Machines"}));
    QCOMPARE(table.records.size(), 1);
    QStringList fields = table.records.first().fields;
    // takeAt removes the Locations cell, index 9 of the 11 columns, and leaves ten fields for the
    // last comparison, where "0" is the machine count.
    QStringList sites = fields.takeAt(9).split(QLatin1Char('\n'));
    sites.sort();
    QCOMPARE(sites, (QStringList{"1er étage", "Rez-de-chaussée"}));
    QCOMPARE(fields, (QStringList{"client-zzexporttest", "Zz Export, \"Test\"", "7 rue du Quai", "", "",
                                  "+230 5999 0000", "", "", "", "0"}));
}

void TestClientsScreensE2e::clearedReferencesReachTheServer() {
    // The record is prepared with direct requests, not through the form, and borrows the first
    // zone and visit the server lists, so no demo identifier is written here. It has to exist
    // before the page opens, as the pane finds it in its first load.
    const QJsonArray zones = QJsonDocument::fromJson(m_demo->api("GET", QStringLiteral("/admin/zones")).body).array();
    const QJsonArray visits =
        QJsonDocument::fromJson(m_demo->api("GET", QStringLiteral("/admin/visits")).body).array();
    QVERIFY(!zones.isEmpty() && !visits.isEmpty());
    const QJsonObject create{{"client_id", "client-zzcleared"},
                             {"name", "Zz Cleared"},
                             {"address", "3 rue Vide"},
                             {"zone_id", zones.first().toObject().value("zone_id")},
                             {"visit_id", visits.first().toObject().value("visit_id")},
                             {"latitude", -20.25},
                             {"longitude", 57.5}};
    QCOMPARE(m_demo->api("POST", QStringLiteral("/admin/clients"), QJsonDocument(create).toJson()).status, 201);

    PanePage page(QStringLiteral("/clients"));
    page.resize(1280, 800);
    page.show();
    auto* pane = qobject_cast<ClientsListContent*>(page.pane());
    QVERIFY(QTest::qWaitFor([pane] { return !pane->loadState()->showsProgress(); }, 10000));
    pane->toggleClient(QStringLiteral("client-zzcleared"));
    auto* form = qobject_cast<ClientFormContent*>(pane->form());
    QVERIFY(form);
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 10000));
    ClientInfoFields* fields = form->fields();
    // Shows that the form was filled from the record; clearing fields that were empty from the
    // start would prove nothing.
    QCOMPARE(fields->latitudeEdit()->text(), QStringLiteral("-20.25"));
    for (QComboBox* choice : {static_cast<QComboBox*>(fields->zoneChoice()),
                              static_cast<QComboBox*>(fields->visitChoice())}) {
        // Index 0 is the empty choice, so a higher one means the stored reference was selected.
        // setCurrentIndex doesn't emit activated, which Qt keeps for a user's choice, hence the
        // signal sent by hand.
        QVERIFY(choice->currentIndex() > 0);
        choice->setCurrentIndex(0);
        Q_EMIT choice->activated(0);
    }
    fields->latitudeEdit()->clear();
    fields->longitudeEdit()->clear();
    QTest::mouseClick(fields->primaryButton(), Qt::LeftButton);
    // The last notice may still be "Client created" from the test before, so this waits for the
    // new text before the server is asked.
    QTRY_COMPARE_WITH_TIMEOUT(Notices::lastText(), QStringLiteral("Client updated"), 10000);

    const QList<Client> clients = runTask(ServiceRegistry::instance().find<ApiService>()->getClients());
    const auto stored = std::find_if(clients.cbegin(), clients.cend(),
                                     [](const Client& c) { return c.clientId == "client-zzcleared"; });
    QVERIFY(stored != clients.cend());
    QCOMPARE(stored->zoneId, std::nullopt);
    QCOMPARE(stored->visitId, std::nullopt);
    QCOMPARE(stored->latitude, std::nullopt);
    QCOMPARE(stored->longitude, std::nullopt);
    // The address was not touched in the form and must survive the update that empties the four
    // other values.
    QCOMPARE(stored->address, QStringLiteral("3 rue Vide"));
}

QTEST_MAIN(TestClientsScreensE2e)
#include "test_clients_screens.moc"
