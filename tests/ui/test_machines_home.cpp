// The machines list, the machine form and the home dashboard against a
// loopback server: list states, filters, deletion notices, the form's
// serial rules, the home counters and its connection panel; and pictures of
// the three screens in both languages and themes.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "quiet_host.h"
#include "run_task.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/home/counter_card.h"
#include "ui/home/home_pane.h"
#include "ui/machines/machine_card_delegate.h"
#include "ui/machines/machine_form_content.h"
#include "ui/machines/machines_list_content.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/csv_export.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/searchable_combo_box.h"
#include "ui/widgets/status_pane.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QListView>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "machine_screens_data.h"

namespace {

// The home pane has no route of its own: tests host it and record its moves.
class RecordingHost : public PaneHost {
public:
    // The pane's argument is dropped: the tests compare targets only.
    void navigateTo(Pane pane, const QVariant&) override { opened.append(pane); }
    void openPlanning(Pane pane) override { planning.append(planningMoveName(pane)); }
    void goBack() override {}
    QVariant arguments() const override { return {}; }
    // navigateTo() appends and nothing here removes, so comparing the whole list checks order and
    // repeats as well as the targets. planning works the same way but keeps names instead of Pane
    // values.
    QList<Pane> opened;
    QStringList planning;

protected:
    QWidget* anchor() const override { return nullptr; }
};

} // namespace

// The screens are driven through their widgets, found by object name, while m_server answers from
// m_data. A test arranges m_data and the delete status before the load or click that should see
// them; init() puts both back before each test and data row.
class TestMachinesHome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void listShowsStatesFiltersAndExport();
    void welcomeThenAddShowsTheEmptyListAndTheForm();
    void deleteAsksThenTellsTheOutcome_data();
    void deleteAsksThenTellsTheOutcome();
    void formSerialRules();
    void formSavesTheGeneratedSerial();
    void homeCountsAndBadges();
    void homeConnectionRefusedThenRetryReloads();
    void screenshots_data();
    void screenshots();

private:
    void useServer(const QString& baseUrl);
    FakeResponse answer(const RecordedRequest& request);

    FakeHttpServer m_server;
    Data m_data;
    // Read anew at each request, so a test can make the next deletion fail; init() sets it back to
    // 200.
    int m_deleteStatus = 200;
};

void TestMachinesHome::initTestCase() {
    isolateTestEnvironment("test_machines_home");
    m_server.setHandler([this](const RecordedRequest& request) { return answer(request); });
}

void TestMachinesHome::init() {
    installTranslations(QLocale(QStringLiteral("en")));
    Theme::apply(*qApp, Theme::Mode::Light);
    // Wednesday of 2026-W20.
    Clock::fix(QDateTime(QDate(2026, 5, 13), QTime(10, 0)));
    m_data = demoData();
    m_deleteStatus = 200;
    m_server.clear();
    // Starts each test on the loopback server. The test of a refused connection clears the
    // registry and calls useServer() again with another address.
    useServer(m_server.baseUrl(QStringLiteral("/api")));
    Notices::resetRecord();
    scriptedQuestions().clear();
}

void TestMachinesHome::cleanup() {
    ServiceRegistry::instance().clear();
    Clock::reset();
    scriptedQuestions().clear();
}

void TestMachinesHome::useServer(const QString& baseUrl) {
    // Registers a new service and runs its init() to the end, so a screen built afterwards finds
    // it ready. The base URL already ends in /api, which is why recorded paths read
    // /api/admin/clients and the like.
    auto* api = ServiceRegistry::instance().put(new ApiService(SecureStore(QStringLiteral("tavo_plin_test_machines"))),
                                                true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), baseUrl}})));
}

FakeResponse TestMachinesHome::answer(const RecordedRequest& request) {
    // Used by m_server and by the hand-made server of the retry test, so both serve the same data.
    return answerMachineScreens(m_data, m_deleteStatus, request);
}

void TestMachinesHome::listShowsStatesFiltersAndExport() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    // Checks the model's signals and indexes throughout the filtering and reloading below, and
    // reports a broken rule as a test failure.
    QAbstractItemModelTester tester(pane->listView()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The badge counts every machine, the one in the bin too; the list does not show it.
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("machinesCountBadge"))->text(), QStringLiteral("5"));
    QCOMPARE(pane->shownMachines().size(), 4);
    // The cards read out what they draw: deleted type and client, pending serial, badges.
    const QString second = pane->listView()->model()->index(1, 0).data().toString();
    QVERIFY2(second.startsWith(QStringLiteral("Vieux modèle (deleted) – xab, Fermé SA (deleted) • Lobby")),
             qPrintable(second));
    QVERIFY(pane->listView()->model()->index(0, 0).data().toString().contains(QStringLiteral("Nouveau serial : AB-9")));

    // Ctrl+F reaches the search field; a trailing blank is searched for.
    pane->listView()->setFocus();
    QTest::keyClick(pane->listView(), Qt::Key_F, Qt::ControlModifier);
    auto* search = page.findChild<QLineEdit*>(QStringLiteral("machineSearch"));
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("ab"));
    QCOMPARE(pane->shownMachines().size(), 2); // AB-1 (pending AB-9 too) and xab
    // The text is now "ab " with its blank, which no card matches; had the blank been trimmed, the
    // two matches would stay.
    QTest::keyClick(search, Qt::Key_Space);
    QVERIFY(pane->shownMachines().isEmpty());
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("machinesFilteredEmpty"))->isVisible());
    // The search has to be emptied before the client filter is tried, or the list would stay
    // empty.
    search->clear();

    // The client filter: machines without client drop out.
    auto* clients = page.findChild<QComboBox*>(QStringLiteral("clientFilter"));
    QCOMPARE(clients->count(), 3); // All, Acme, Fermé SA (deleted ones offered too)
    // Index 1 is Acme, because All comes first. AB-1 and ZZ:1 remain, the same two rows that the
    // export writes below.
    clients->setCurrentIndex(1);
    QCOMPARE(pane->shownMachines().size(), 2);

    // Filters hold across a reload.
    pane->reload();
    QVERIFY(loaded(pane->loadState()));
    QCOMPARE(clients->currentText(), QStringLiteral("Acme"));
    QCOMPARE(pane->shownMachines().size(), 2);

    // Export: the rows shown, as the cards show them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("machines.csv"));
    // The path is queued before the click that asks for it. The file is opened right after
    // click(), so the export has to be written before click() returns.
    scriptedQuestions().chooseNext(path);
    page.findChild<QToolButton*>(QStringLiteral("exportCsvButton"))->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // The UTF-8 byte order mark is three bytes long, hence mid(3) in the comparison below.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    // ZZ:1 has no location: its Location column reads -- as on the card, but its id column stays
    // empty. An absent pending serial is left empty too, with its comma kept. Lines end in CR LF.
    QCOMPARE(csv.mid(3), QByteArray("Type,Serial Number,Client,Location,Pending serial,Type id,Client id,Location id\r\n"
                                    "Espresso 2000,AB-1,Acme,Hall d'entrée,AB-9,mt-esp,c-acme,site:c-acme:hall\r\n"
                                    "Espresso 2000,ZZ:1,Acme,--,,mt-esp,c-acme,\r\n"));
    QVERIFY(Notices::lastText().startsWith(QStringLiteral("2 machines exported to")));

    // Enter on a card opens it in the form; again closes it.
    pane->listView()->setFocus();
    pane->listView()->setCurrentIndex(pane->listView()->model()->index(0, 0));
    QTest::keyClick(pane->listView(), Qt::Key_Return);
    QCOMPARE(pane->selectedSerial(), std::optional<QString>(QStringLiteral("AB-1")));
    QVERIFY(pane->form() != nullptr);
    QTest::keyClick(pane->listView(), Qt::Key_Return);
    QCOMPARE(pane->selectedSerial(), std::optional<QString>());
}

void TestMachinesHome::welcomeThenAddShowsTheEmptyListAndTheForm() {
    // Emptied before the page is built, so its first load finds no machine.
    m_data.machines.clear();
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("machinesWelcome"))->isVisible());
    page.findChild<QPushButton*>(QStringLiteral("welcomeAddButton"))->click();
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("machinesEmptySmall"))->isVisible());
    QVERIFY(!page.findChild<QWidget*>(QStringLiteral("machineFilters"))->isVisible());
    QVERIFY(pane->form() != nullptr && pane->form()->isVisible());
    QVERIFY(!pane->form()->isEditMode());

    // Every machine in the bin: filters and the filtered-empty state, not the welcome.
    QJsonObject binned = machineJson("B-1");
    binned["deleted_at"] = "2026-01-01T00:00:00Z";
    // The list has no card to show in either case; what differs is whether the server sent any
    // machine. Here it sends one, in the bin.
    m_data.machines = {binned};
    pane->form()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    pane->reload();
    QVERIFY(loaded(pane->loadState()));
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("machinesFilteredEmpty"))->isVisible());
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("machineFilters"))->isVisible());
}

void TestMachinesHome::deleteAsksThenTellsTheOutcome_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("shownAfter");
    QTest::newRow("deleted") << 200 << "Item deleted successfully" << 3;
    // A refusal must leave all four cards in place and show the server's reason together with its
    // status code.
    QTest::newRow("refused") << 409 << "Error: ApiException: 409 - Machine is on a route" << 4;
}

void TestMachinesHome::deleteAsksThenTellsTheOutcome() {
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(int, shownAfter);
    m_deleteStatus = status;
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));

    // The machine open in the form is deleted from the keyboard.
    QListView* list = pane->listView();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    // Enter opens AB-1, so the deletion concerns a machine whose form is open. After a 200 the
    // selection must be gone with the machine; after a 409 it stays.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(pane->form() != nullptr);
    scriptedQuestions().answerNext(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    QCOMPARE(scriptedQuestions().lastRequest().title, QStringLiteral("Confirm deletion"));
    QCOMPARE(scriptedQuestions().lastRequest().message, QStringLiteral("Are you sure you want to delete this item? AB-1?"));
    QCOMPARE(Notices::lastText(), notice);
    QCOMPARE(Notices::lastStyle(), status == 200 ? NoticeStyle::standard : NoticeStyle::error);
    QVERIFY(loaded(pane->loadState()));
    QCOMPARE(pane->shownMachines().size(), shownAfter);
    QCOMPARE(pane->selectedSerial().has_value(), status != 200);

    // No: nothing is sent.
    const auto deletes = [this] {
        return std::count_if(m_server.requests().begin(), m_server.requests().end(),
                             [](const RecordedRequest& r) { return r.method == "DELETE"; });
    };
    // The deletion confirmed above has already sent a DELETE, so the refusal is proved by the
    // count staying at this earlier value, not by a count of zero.
    const auto before = deletes();
    scriptedQuestions().answerNext(false);
    QTest::keyClick(list, Qt::Key_Delete);
    // There is no event to wait for when nothing is sent, so a short pause gives a wrong request
    // time to arrive.
    QTest::qWait(50);
    QCOMPARE(deletes(), before);
}

void TestMachinesHome::formSerialRules() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1300, 800);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    pane->activateRow(0); // AB-1, a real serial
    MachineFormContent* form = pane->form();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    QVERIFY(form->knowsSerial());
    // Shown because AB-1 has the pending serial AB-9.
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("pendingSerialBox"))->isVisible());
    auto* serial = form->findChild<QLineEdit*>(QStringLiteral("serialInput"));
    auto* warning = form->findChild<QWidget*>(QStringLiteral("duplicateWarning"));
    QVERIFY(!warning->isVisible());

    // Another machine's serial (one in the bin counts too) warns; its own does not.
    serial->setText(QStringLiteral("BIN-1"));
    QVERIFY(warning->isVisible());
    serial->setText(QStringLiteral("AB-1"));
    QVERIFY(!warning->isVisible());
    serial->setText(QStringLiteral("xab "));
    // The trailing blank does not make another serial: "xab " still collides with xab. The search
    // field of the list, by contrast, takes such a blank literally.
    QVERIFY(warning->isVisible());

    // The switch off keeps the warning until the serial changes again.
    form->findChild<QCheckBox*>(QStringLiteral("knowSerialSwitch"))->click();
    QVERIFY(!serial->isVisible());
    QVERIFY(warning->isVisible());
    auto* generated = form->findChild<QLineEdit*>(QStringLiteral("generatedUidInput"));
    // Built from the choices in the form: type mt-esp, client c-acme and the last part of the
    // location id site:c-acme:hall. The serial typed above has no share in it.
    QCOMPARE(generated->text(), QStringLiteral("uid:mt-esp:c-acme:hall"));

    // The deleted type of a machine stays offered, marked.
    pane->activateRow(1); // xab: deleted type and client
    // activateRow() may have put another form in place, so the pointer is fetched again and the
    // load awaited before its fields are looked up.
    form = pane->form();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    auto* type = form->findChild<QComboBox*>(QStringLiteral("machineTypeInput"));
    QCOMPARE(type->currentText(), QStringLiteral("Vieux modèle (deleted)"));
    auto* client = form->findChild<QComboBox*>(QStringLiteral("clientInput"));
    QCOMPARE(client->currentText(), QStringLiteral("Fermé SA (deleted)"));
    auto* location = form->findChild<QComboBox*>(QStringLiteral("locationInput"));
    QCOMPARE(location->currentText(), QStringLiteral("Lobby"));
    // Changing the client clears the location.
    client->setCurrentIndex(client->findText(QStringLiteral("Acme")));
    QCOMPARE(location->currentText(), QStringLiteral("None"));
    QVERIFY(location->isEnabled());
    // Index 0 is None. Without a client the location box is disabled, whereas under Acme it had
    // lost its choice but could still be used.
    client->setCurrentIndex(0);
    QVERIFY(!location->isEnabled());
}

void TestMachinesHome::formSavesTheGeneratedSerial() {
    PanePage page(QStringLiteral("/machines/new"));
    page.resize(900, 800);
    page.show();
    auto* form = page.findChild<MachineFormContent*>();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    // A new machine starts with the switch off, on the generated serial.
    QVERIFY(!form->knowsSerial());
    auto* generated = form->findChild<QLineEdit*>(QStringLiteral("generatedUidInput"));
    // Nothing is chosen yet, so the parts fall back to mt-default, generic and default. The uid is
    // rebuilt as choices are made, up to uid:mt-esp:c-acme:hall below.
    QCOMPARE(generated->text(), QStringLiteral("uid:mt-default:generic:default"));
    auto* type = form->findChild<QComboBox*>(QStringLiteral("machineTypeInput"));
    type->setCurrentIndex(type->findData(QStringLiteral("mt-esp")));
    // The client found by typing part of its name, in another case; its
    // locations follow.
    auto* client = form->findChild<SearchableComboBox*>(QStringLiteral("clientInput"));
    client->setFocus();
    // Keys sent to the box end up in its search field. cME matches the end of Acme without regard
    // to case, and Enter takes the match.
    QTest::keyClicks(client, QStringLiteral("cME"));
    QCOMPARE(client->searchField()->text(), QStringLiteral("cME"));
    QTest::keyClick(client->searchField(), Qt::Key_Return);
    QCOMPARE(client->currentData().toString(), QStringLiteral("c-acme"));
    auto* location = form->findChild<SearchableComboBox*>(QStringLiteral("locationInput"));
    // The location box is usable only once a client is chosen, so the client has to come first.
    QVERIFY(location->isEnabled());
    location->setCurrentIndex(location->findData(QStringLiteral("site:c-acme:hall")));
    QCOMPARE(generated->text(), QStringLiteral("uid:mt-esp:c-acme:hall"));

    // The page loaded the serials in use: the switch on, a used serial warns.
    form->findChild<QCheckBox*>(QStringLiteral("knowSerialSwitch"))->click();
    auto* serial = form->findChild<QLineEdit*>(QStringLiteral("serialInput"));
    serial->setText(QStringLiteral("ZZ:1"));
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("duplicateWarning"))->isVisible());
    // Required while shown.
    serial->clear();
    QTest::keyClick(serial, Qt::Key_Return);
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("serialError"))->isVisible());

    // With the switch off the empty serial no longer holds up the save, which goes through with
    // the generated one.
    form->findChild<QCheckBox*>(QStringLiteral("knowSerialSwitch"))->click();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    QCOMPARE(Notices::lastText(), QStringLiteral("Created successfully"));
    // The requests made while loading are still on record, so the POST is taken from the end and
    // not from the start.
    const RecordedRequest& post = m_server.requests().last();
    QCOMPARE(post.method, QByteArray("POST"));
    QCOMPARE(QJsonDocument::fromJson(post.body).object(),
             (QJsonObject{{"serial_number", "uid:mt-esp:c-acme:hall"}, {"machine_type_id", "mt-esp"},
                          {"client_id", "c-acme"}, {"location_id", "site:c-acme:hall"}}));
}


void TestMachinesHome::homeCountsAndBadges() {
    PaneServices services;
    services.api = ServiceRegistry::instance().find<ApiService>();
    RecordingHost host;
    // Only the address is passed on, so the host must outlive the pane; declaring it first ensures
    // that.
    services.host = &host;
    services.shellCallbacks = true;
    HomePane pane(services);
    pane.resize(1100, 700);
    pane.show();
    QVERIFY(loaded(pane.loadState()));
    QCOMPARE(pane.statusPane()->body(), StatusPane::Body::content);

    // The machine and the client in the bin count nowhere.
    CounterCard* machines = pane.card(Pane::machines);
    QCOMPARE(machines->count(), 4);
    QStringList tips;
    for (const auto& [rect, badge] : machines->shownBadges())
        tips << badge.tooltip;
    // The two machines without location are ZZ:1 and the one without client, so a machine can
    // count under more than one badge. The order of the badges is checked too.
    QCOMPARE(tips, (QStringList{"1 machine without client", "1 duplicate serial", "1 temporary serial",
                                "2 machines without location"}));
    QCOMPARE(pane.card(Pane::clients)->count(), 1);
    QCOMPARE(pane.card(Pane::clients)->shownBadges().size(), 3);
    QCOMPARE(pane.card(Pane::planning)->shownBadges().first().second.tooltip,
             QStringLiteral("1 route without operator"));

    QTest::mouseClick(machines, Qt::LeftButton);
    QCOMPARE(host.opened, QList<Pane>{Pane::machines});
    pane.findChild<QPushButton*>(QStringLiteral("newMachineButton"))->click();
    pane.findChild<QPushButton*>(QStringLiteral("newRouteButton"))->click();
    // The card and the new machine button each add one entry to opened. The new route button goes
    // through openPlanning() instead, so it adds nothing here.
    QCOMPARE(host.opened, (QList<Pane>{Pane::machines, Pane::machineForm}));
    QCOMPARE(host.planning, QStringList{"dashboard"});
    QCOMPARE(pane.findChild<QLabel*>(QStringLiteral("operatorCount"))->text(), QStringLiteral("2"));
}

void TestMachinesHome::homeConnectionRefusedThenRetryReloads() {
    QTcpServer reserve;
    QVERIFY(reserve.listen(QHostAddress::LocalHost));
    const quint16 port = reserve.serverPort();
    // Listening without a port number takes a free one. Closing it leaves a port that refuses
    // connections and that the test can open again later.
    reserve.close();
    // init() has already registered a service for m_server. It is removed so that find() below
    // returns the one with the refusing address.
    ServiceRegistry::instance().clear();
    useServer(QStringLiteral("http://127.0.0.1:%1/api").arg(port));

    PaneServices services;
    services.api = ServiceRegistry::instance().find<ApiService>();
    RecordingHost host;
    services.host = &host;
    HomePane pane(services);
    pane.show();
    // loaded() says only that the load has ended, not that it succeeded; the status body tells the
    // outcome.
    QVERIFY(loaded(pane.loadState()));
    QCOMPARE(pane.statusPane()->body(), StatusPane::Body::connectionError);

    // The server is back on that port: Retry loads the four lists again.
    QTcpServer back;
    QVERIFY(back.listen(QHostAddress::LocalHost, port));
    QStringList paths;
    connect(&back, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = back.nextPendingConnection();
        // socket is captured by value, because it is a local of the outer handler, which may have
        // returned by the time data arrives. The other names refer to locals of the test function,
        // which last through the wait below.
        connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            const QByteArray head = socket->readAll();
            RecordedRequest request;
            // Only the request line is used. In "GET /api/admin/clients?x=1 HTTP/1.1" word 0 is
            // the method and word 1 the target, whose part before the question mark becomes the
            // path. value() gives an empty result when a word is absent.
            const QList<QByteArray> words = head.split(' ');
            request.method = words.value(0);
            request.path = words.value(1).split('?').value(0);
            paths << QString::fromLatin1(request.path);
            const FakeResponse reply = answer(request);
            // Connection: close makes the client open a new connection for each request, so each
            // one arrives through newConnection with a socket of its own.
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                          " OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
            // Data still waiting to be written is sent before the socket closes.
            socket->disconnectFromHost();
        });
    });
    pane.findChild<QPushButton*>(QStringLiteral("connectionErrorRetry"))->click();
    QVERIFY(QTest::qWaitFor([&] { return pane.statusPane()->body() == StatusPane::Body::content; }, 10000));
    // The retry must ask for each list once and in this order; a repeated request would make the
    // lists differ.
    QCOMPARE(paths, (QStringList{"/api/admin/operators", "/api/admin/clients", "/api/admin/machines",
                                 "/api/admin/routes"}));
    QCOMPARE(pane.card(Pane::clients)->count(), 1); // the other is in the bin
}

void TestMachinesHome::screenshots_data() {
    addLookRows();
}

void TestMachinesHome::screenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    // Replaces the English light look set by init(), and comes before the screens are built so
    // that they start in the right language and theme.
    applyLook(language, dark);
    // The row's tag ends each file name, so the looks do not overwrite each other's pictures.
    const QString suffix = QString::fromLatin1(QTest::currentDataTag());
    {
        PanePage page(QStringLiteral("/machines"));
        page.resize(1280, 720);
        page.show();
        auto* pane = page.findChild<MachinesListContent*>();
        QVERIFY(loaded(pane->loadState()));
        QVERIFY(page.grab().save(screenshotPath(QStringLiteral("machines_list_") + suffix)));
        pane->activateRow(0);
        QVERIFY(QTest::qWaitFor([pane] { return !pane->form()->isLoading(); }, 5000));
        // The pause runs the event loop, so that pending layout and painting can finish before the
        // picture is taken.
        QTest::qWait(20);
        QVERIFY(page.grab().save(screenshotPath(QStringLiteral("machine_form_") + suffix)));
    }
    {
        PaneServices services;
        services.api = ServiceRegistry::instance().find<ApiService>();
        RecordingHost host;
        services.host = &host;
        HomePane pane(services);
        pane.resize(1100, 700);
        pane.show();
        QVERIFY(loaded(pane.loadState()));
        QVERIFY(pane.grab().save(screenshotPath(QStringLiteral("home_") + suffix)));
    }
}

QTEST_MAIN(TestMachinesHome)
#include "test_machines_home.moc"
