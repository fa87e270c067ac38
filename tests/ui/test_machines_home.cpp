// The machines list, the machine form and the home dashboard against a
// loopback server: list states, filters, deletion notices, the form's
// serial rules, the home counters and its connection panel; and pictures of
// the three screens in both languages and themes.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshots.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/dashboard/dashboard_screen.h"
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
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QToolButton>
#include <QListView>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QByteArray array(const QList<QJsonObject>& objects) {
    QJsonArray out;
    for (const QJsonObject& o : objects)
        out.append(o);
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QJsonObject machineJson(const QString& serial, const QString& type = {}, const QString& client = {},
                        const QString& location = {}) {
    QJsonObject o{{"serial_number", serial}};
    if (!type.isEmpty())
        o["machine_type_id"] = type;
    if (!client.isEmpty())
        o["client_id"] = client;
    if (!location.isEmpty())
        o["location_id"] = location;
    return o;
}

struct Data {
    QList<QJsonObject> machines;
    QList<QJsonObject> types;
    QList<QJsonObject> clients;
    QList<QJsonObject> operators;
    QList<QJsonObject> routes;
};

Data demoData() {
    Data d;
    QJsonObject pending = machineJson("AB-1", "mt-esp", "c-acme", "site:c-acme:hall");
    pending["pending_serial"] = "AB-9";
    pending["pending_since"] = "2026-05-01 10:00";
    QJsonObject binned = machineJson("BIN-1", "mt-esp", "c-acme");
    binned["deleted_at"] = "2026-01-01T00:00:00Z";
    d.machines = {pending, machineJson("xab", "mt-old", "c-closed", "site:c-closed:lobby"),
                  machineJson("uid:mt-default:generic:default"), machineJson("ZZ:1", "mt-esp", "c-acme"), binned};
    QJsonObject old{{"machine_type_id", "mt-old"}, {"name", "Vieux modèle"}, {"item_ids", QJsonArray()}};
    old["deleted_at"] = "2026-02-01T00:00:00Z";
    d.types = {{{"machine_type_id", "mt-esp"}, {"name", "Espresso 2000"}, {"item_ids", QJsonArray()}}, old};
    QJsonObject acme{{"client_id", "c-acme"}, {"name", "Acme"}, {"address", "1 rue"}, {"critical_machine_count", 2},
                     {"locations", QJsonArray{QJsonObject{{"location_id", "site:c-acme:hall"},
                                                          {"client_id", "c-acme"},
                                                          {"description", "Hall d'entrée"}}}}};
    QJsonObject closed{{"client_id", "c-closed"}, {"name", "Fermé SA"}, {"address", "2 rue"},
                       {"deleted_at", "2026-03-01T00:00:00Z"},
                       {"locations", QJsonArray{QJsonObject{{"location_id", "site:c-closed:lobby"},
                                                            {"client_id", "c-closed"},
                                                            {"description", "Lobby"}}}}};
    d.clients = {acme, closed};
    d.operators = {{{"employee_id", "e1"}, {"name", "Élise Martin"}}, {{"employee_id", "e2"}, {"name", ""}}};
    const auto route = [](int year, int week, const QString& employee) {
        QJsonObject r{{"company_id", "co"}, {"route_id", QStringLiteral("r-%1-%2").arg(year).arg(week)},
                      {"year", year}, {"week_number", week}, {"client_ids", QJsonArray()},
                      {"machine_ids", QJsonArray()}, {"van_stock", QJsonArray()}};
        if (!employee.isEmpty())
            r["employee_id"] = employee;
        return r;
    };
    d.routes = {route(2026, 19, {}), route(2026, 20, {}), route(2026, 21, "e1")};
    return d;
}

template <typename T> T* waitFor(QWidget* root) {
    T* found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = root->findChild<T*>()) != nullptr; }, 5000))
        return nullptr;
    return found;
}

bool loaded(LoadState* state) {
    return QTest::qWaitFor([state] { return !state->isLoading(); }, 10000);
}

// The home pane has no route of its own: tests host it and record its moves.
class RecordingHost : public PaneHost {
public:
    void navigateTo(int index, const QVariant&) override { opened.append(index); }
    void openPlanning(const QString& name) override { planning.append(name); }
    void goBack() override {}
    QVariant arguments() const override { return {}; }
    QList<int> opened;
    QStringList planning;

protected:
    QWidget* anchor() const override { return nullptr; }
};

} // namespace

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
    void trashIconOnlyAsksToDelete();
    void screenReaderReachesACardsDelete();
    void clearedChoicesAreSentAsNull();
    void formShowsAChoiceTheListsLack();
    void vanishedFilterShowsAllAndFiltersNothing_data();
    void vanishedFilterShowsAllAndFiltersNothing();
    void keyboardDeleteKeepsTheListAndMovesToTheNextCard();
    void cardsFitTheListBesideTheForm_data();
    void cardsFitTheListBesideTheForm();
    void homeCountsAndBadges();
    void homeConnectionRefusedThenRetryReloads();
    void screenshots_data();
    void screenshots();

private:
    void useServer(const QString& baseUrl);
    FakeResponse answer(const RecordedRequest& request);

    FakeHttpServer m_server;
    Data m_data;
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
    useServer(m_server.baseUrl(QStringLiteral("/api")));
    Notices::resetRecord();
    ConfirmDialog::clearScript();
}

void TestMachinesHome::cleanup() {
    ServiceRegistry::instance().clear();
    Clock::reset();
    CsvExport::clearScript();
}

void TestMachinesHome::useServer(const QString& baseUrl) {
    auto* api = ServiceRegistry::instance().put(new ApiService(SecureStore(QStringLiteral("tavo_plin_test_machines"))),
                                                true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), baseUrl}})));
}

FakeResponse TestMachinesHome::answer(const RecordedRequest& request) {
    const QByteArray path = request.path;
    if (request.method == "GET") {
        if (path.endsWith("/admin/machines"))
            return {200, array(m_data.machines)};
        if (path.endsWith("/admin/machine-types"))
            return {200, array(m_data.types)};
        if (path.endsWith("/admin/clients"))
            return {200, array(m_data.clients)};
        if (path.endsWith("/admin/operators"))
            return {200, array(m_data.operators)};
        if (path.endsWith("/admin/routes"))
            return {200, array(m_data.routes)};
    }
    if (request.method == "DELETE" && path.contains("/admin/machines/")) {
        if (m_deleteStatus != 200)
            return {m_deleteStatus, "Machine is on a route", "text/plain"};
        const QString serial = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
        m_data.machines.erase(std::remove_if(m_data.machines.begin(), m_data.machines.end(),
                                             [&](const QJsonObject& o) { return o["serial_number"] == serial; }),
                              m_data.machines.end());
        return {200, "{}"};
    }
    if (request.method == "PUT" && path.contains("/admin/machines/"))
        return {200, "{}"};
    if (request.method == "POST" && path.endsWith("/admin/machines")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        m_data.machines.append(body);
        return {201, QJsonDocument(body).toJson()};
    }
    return {404, R"({"error":"not found"})"};
}

void TestMachinesHome::listShowsStatesFiltersAndExport() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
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
    QTest::keyClick(search, Qt::Key_Space);
    QVERIFY(pane->shownMachines().isEmpty());
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("machinesFilteredEmpty"))->isVisible());
    search->clear();

    // The client filter: machines without client drop out.
    auto* clients = page.findChild<QComboBox*>(QStringLiteral("clientFilter"));
    QCOMPARE(clients->count(), 3); // All, Acme, Fermé SA (deleted ones offered too)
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
    CsvExport::setNextPath(path);
    page.findChild<QToolButton*>(QStringLiteral("exportCsvButton"))->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(csv.mid(3), QByteArray("Type,Serial Number,Client,Location,Pending serial\r\n"
                                    "Espresso 2000,AB-1,Acme,Hall d'entrée,AB-9\r\n"
                                    "Espresso 2000,ZZ:1,Acme,--,\r\n"));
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
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(pane->form() != nullptr);
    ConfirmDialog::setNextAnswer(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    QCOMPARE(ConfirmDialog::lastRequest().title, QStringLiteral("Confirm deletion"));
    QCOMPARE(ConfirmDialog::lastRequest().message, QStringLiteral("Are you sure you want to delete this item? AB-1?"));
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
    const auto before = deletes();
    ConfirmDialog::setNextAnswer(false);
    QTest::keyClick(list, Qt::Key_Delete);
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
    QVERIFY(warning->isVisible());

    // The switch off keeps the warning until the serial changes again.
    form->findChild<QCheckBox*>(QStringLiteral("knowSerialSwitch"))->click();
    QVERIFY(!serial->isVisible());
    QVERIFY(warning->isVisible());
    auto* generated = form->findChild<QLineEdit*>(QStringLiteral("generatedUidInput"));
    QCOMPARE(generated->text(), QStringLiteral("uid:mt-esp:c-acme:hall"));

    // The deleted type of a machine stays offered, marked.
    pane->activateRow(1); // xab: deleted type and client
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
    client->setCurrentIndex(0);
    QVERIFY(!location->isEnabled());
}

void TestMachinesHome::formSavesTheGeneratedSerial() {
    PanePage page(QStringLiteral("/machines/new"));
    page.resize(900, 800);
    page.show();
    auto* form = page.findChild<MachineFormContent*>();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    QVERIFY(!form->knowsSerial());
    auto* generated = form->findChild<QLineEdit*>(QStringLiteral("generatedUidInput"));
    QCOMPARE(generated->text(), QStringLiteral("uid:mt-default:generic:default"));
    auto* type = form->findChild<QComboBox*>(QStringLiteral("machineTypeInput"));
    type->setCurrentIndex(type->findData(QStringLiteral("mt-esp")));
    // The client found by typing part of its name, in another case; its
    // locations follow.
    auto* client = form->findChild<SearchableComboBox*>(QStringLiteral("clientInput"));
    client->setFocus();
    QTest::keyClicks(client, QStringLiteral("cME"));
    QCOMPARE(client->searchField()->text(), QStringLiteral("cME"));
    QTest::keyClick(client->searchField(), Qt::Key_Return);
    QCOMPARE(client->currentData().toString(), QStringLiteral("c-acme"));
    auto* location = form->findChild<SearchableComboBox*>(QStringLiteral("locationInput"));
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

    form->findChild<QCheckBox*>(QStringLiteral("knowSerialSwitch"))->click();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    QCOMPARE(Notices::lastText(), QStringLiteral("Created successfully"));
    const RecordedRequest& post = m_server.requests().last();
    QCOMPARE(post.method, QByteArray("POST"));
    QCOMPARE(QJsonDocument::fromJson(post.body).object(),
             (QJsonObject{{"serial_number", "uid:mt-esp:c-acme:hall"}, {"machine_type_id", "mt-esp"},
                          {"client_id", "c-acme"}, {"location_id", "site:c-acme:hall"}}));
}

namespace {
// Where a shown card draws its delete button, in the list's viewport.
QRect trashOf(MachinesListContent* pane, int row) {
    QListView* list = pane->listView();
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(list->model()->index(row, 0));
    return pane->cardDelegate()->geometry(option, pane->shownMachines().at(row)).deleteButton;
}
} // namespace

void TestMachinesHome::trashIconOnlyAsksToDelete() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    QWidget* viewport = pane->listView()->viewport();

    // The trash of a closed card asks, and opens nothing.
    ConfirmDialog::setNextAnswer(false);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, trashOf(pane, 0).center());
    QTRY_COMPARE(ConfirmDialog::askedCount(), 1);
    QCOMPARE(ConfirmDialog::lastRequest().message, QStringLiteral("Are you sure you want to delete this item? AB-1?"));
    QVERIFY(pane->form() == nullptr);
    QCOMPARE(pane->selectedSerial(), std::optional<QString>());

    // The card itself opens the form.
    const QRect card = pane->listView()->visualRect(pane->listView()->model()->index(0, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(card.left() + 80, card.center().y()));
    QCOMPARE(pane->selectedSerial(), std::optional<QString>(QStringLiteral("AB-1")));
    QPointer<MachineFormContent> form = pane->form();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    auto* serial = form->findChild<QLineEdit*>(QStringLiteral("serialInput"));
    serial->setText(QStringLiteral("AB-1-typed"));

    // The trash of the open card, answered no: the form and its edit stay.
    ConfirmDialog::setNextAnswer(false);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, trashOf(pane, 0).center());
    QTRY_COMPARE(ConfirmDialog::askedCount(), 2);
    QCOMPARE(pane->form(), form.data());
    QCOMPARE(serial->text(), QStringLiteral("AB-1-typed"));
    // Another card's trash does not switch the form either.
    ConfirmDialog::setNextAnswer(false);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, trashOf(pane, 1).center());
    QTRY_COMPARE(ConfirmDialog::askedCount(), 3);
    QCOMPARE(ConfirmDialog::lastRequest().message, QStringLiteral("Are you sure you want to delete this item? xab?"));
    QCOMPARE(pane->form(), form.data());
}

void TestMachinesHome::screenReaderReachesACardsDelete() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(pane->listView());
    QVERIFY(list);
    QCOMPARE(list->childCount(), 4);
    QAccessibleInterface* card = list->child(1);
    QCOMPARE(card->role(), QAccessible::ListItem);
    QVERIFY(card->text(QAccessible::Name).contains(QStringLiteral("xab")));
    QAccessibleActionInterface* actions = card->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), (QStringList{"Edit", "Delete"}));

    // "Delete" asks about that machine, as the trash icon does, and opens nothing.
    ConfirmDialog::setNextAnswer(false);
    actions->doAction(QStringLiteral("Delete"));
    QTRY_COMPARE(ConfirmDialog::askedCount(), 1);
    QCOMPARE(ConfirmDialog::lastRequest().message, QStringLiteral("Are you sure you want to delete this item? xab?"));
    QVERIFY(pane->form() == nullptr);
    actions->doAction(QStringLiteral("Edit"));
    QCOMPARE(pane->selectedSerial(), std::optional<QString>(QStringLiteral("xab")));
}

void TestMachinesHome::clearedChoicesAreSentAsNull() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1300, 800);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    pane->activateRow(0); // AB-1: type, client and location set
    MachineFormContent* form = pane->form();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    form->findChild<QComboBox*>(QStringLiteral("machineTypeInput"))->setCurrentIndex(0);
    form->findChild<QComboBox*>(QStringLiteral("clientInput"))->setCurrentIndex(0);
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("locationInput"))->currentText(), QStringLiteral("None"));
    m_server.clear();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    QCOMPARE(Notices::lastText(), QStringLiteral("Updated successfully"));
    const RecordedRequest& put = m_server.requests().first();
    QCOMPARE(put.method + ' ' + put.target, QByteArray("PUT /api/admin/machines/AB-1"));
    QCOMPARE(put.body, QByteArray(R"({"serial_number":"AB-1","machine_type_id":null,"client_id":null,)"
                                  R"("location_id":null})"));
}

void TestMachinesHome::formShowsAChoiceTheListsLack() {
    m_data.machines.prepend(machineJson("LOST-1", "mt-gone", "c-gone"));
    PanePage page(QStringLiteral("/machines"));
    page.resize(1300, 800);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    pane->activateRow(0);
    MachineFormContent* form = pane->form();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    auto* type = form->findChild<QComboBox*>(QStringLiteral("machineTypeInput"));
    auto* client = form->findChild<QComboBox*>(QStringLiteral("clientInput"));
    QCOMPARE(type->currentText(), QStringLiteral("mt-gone"));
    QCOMPARE(client->currentText(), QStringLiteral("c-gone"));
    // Once: the entry is not doubled by the box's own fallback.
    QCOMPARE(type->findText(QStringLiteral("mt-gone")), type->count() - 1);
    QCOMPARE(type->count(), 3); // None, Espresso 2000, mt-gone
    m_server.clear();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    QCOMPARE(QJsonDocument::fromJson(m_server.requests().first().body).object(),
             (QJsonObject{{"serial_number", "LOST-1"}, {"machine_type_id", "mt-gone"}, {"client_id", "c-gone"},
                          {"location_id", QJsonValue()}}));
}

void TestMachinesHome::vanishedFilterShowsAllAndFiltersNothing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("filtered");
    QTest::newRow("client") << "clientFilter" << "c-closed" << 1;
    QTest::newRow("type") << "typeFilter" << "mt-old" << 1;
}

void TestMachinesHome::vanishedFilterShowsAllAndFiltersNothing() {
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(int, filtered);
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    auto* filter = page.findChild<QComboBox*>(box);
    filter->setCurrentIndex(filter->findData(value));
    QCOMPARE(pane->shownMachines().size(), filtered);

    QList<QJsonObject>& records = box == QStringLiteral("clientFilter") ? m_data.clients : m_data.types;
    const QString key = box == QStringLiteral("clientFilter") ? QStringLiteral("client_id")
                                                              : QStringLiteral("machine_type_id");
    records.removeIf([&](const QJsonObject& o) { return o[key].toString() == value; });
    pane->reload();
    QVERIFY(loaded(pane->loadState()));
    QCOMPARE(filter->currentText(), QStringLiteral("All"));
    QVERIFY(!filter->currentData().isValid());
    QCOMPARE(pane->shownMachines().size(), 4);
    QVERIFY(pane->listView()->isVisible());
}

void TestMachinesHome::keyboardDeleteKeepsTheListAndMovesToTheNextCard() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    QListView* list = pane->listView();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(1, 0)); // xab, in the middle

    // The list never leaves the screen while the reload after the delete runs.
    bool listHidden = false;
    connect(pane->loadState(), &LoadState::changed, this, [&] {
        if (!list->isVisible())
            listHidden = true;
    });
    ConfirmDialog::setNextAnswer(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Item deleted successfully"));
    QVERIFY(loaded(pane->loadState()));
    QVERIFY(!listHidden);
    QCOMPARE(pane->shownMachines().size(), 3);
    // The next machine is the current card, and the keyboard is still there.
    QCOMPARE(list->currentIndex().row(), 1);
    QVERIFY(list->currentIndex().data().toString().contains(QStringLiteral("uid:mt-default:generic:default")));
    QVERIFY(list->hasFocus());

    // A plain Refresh keeps them too, showing its progress over the list.
    page.findChild<QToolButton*>(QStringLiteral("refreshButton"))->click();
    QVERIFY(pane->loadState()->isLoading());
    QVERIFY(list->isVisible());
    QVERIFY(pane->statusPane()->showsProgressOverlay());
    QVERIFY(loaded(pane->loadState()));
    QCOMPARE(list->currentIndex().row(), 1);
    QVERIFY(list->hasFocus());
}

void TestMachinesHome::cardsFitTheListBesideTheForm_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1600") << 1600;
}

void TestMachinesHome::cardsFitTheListBesideTheForm() {
    QFETCH(int, width);
    // Enough cards for the list to scroll: its scroll bar narrows it too.
    for (int i = 0; i < 40; ++i)
        m_data.machines.append(machineJson(QStringLiteral("SN-%1").arg(i), "mt-esp", "c-acme"));
    // In the dashboard, where the sidebar takes its share of the width.
    DashboardScreen screen;
    screen.resize(width, 720);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.shell()->navigateTo(DashboardPane::machines);
    auto* pane = waitFor<MachinesListContent>(&screen);
    QVERIFY(pane != nullptr);
    QVERIFY(loaded(pane->loadState()));
    for (bool formOpen : {false, true}) {
        if (formOpen) {
            pane->activateRow(0);
            QVERIFY(pane->form() != nullptr);
        }
        QListView* list = pane->listView();
        QTRY_VERIFY(list->width() < width);
        QTest::qWait(20); // the list lays its rows out again after the resize
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        const int right = list->viewport()->width();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QRect trash = trashOf(pane, row);
            QVERIFY2(trash.right() < right && trash.left() > 0,
                     qPrintable(QStringLiteral("row %1: trash %2..%3, viewport %4, form %5")
                                    .arg(row)
                                    .arg(trash.left())
                                    .arg(trash.right())
                                    .arg(right)
                                    .arg(formOpen)));
        }
    }
}

void TestMachinesHome::homeCountsAndBadges() {
    PaneServices services;
    services.api = ServiceRegistry::instance().find<ApiService>();
    RecordingHost host;
    services.host = &host;
    services.shellCallbacks = true;
    HomePane pane(services);
    pane.resize(1100, 700);
    pane.show();
    QVERIFY(loaded(pane.loadState()));
    QCOMPARE(pane.statusPane()->body(), StatusPane::Body::content);

    // The machine and the client in the bin count nowhere.
    CounterCard* machines = pane.card(DashboardPane::machines);
    QCOMPARE(machines->count(), 4);
    QStringList tips;
    for (const auto& [rect, badge] : machines->shownBadges())
        tips << badge.tooltip;
    QCOMPARE(tips, (QStringList{"1 machine without client", "1 duplicate serial", "1 temporary serial",
                                "2 machines without location"}));
    QCOMPARE(pane.card(DashboardPane::clients)->count(), 1);
    QCOMPARE(pane.card(DashboardPane::clients)->shownBadges().size(), 3);
    QCOMPARE(pane.card(DashboardPane::planning)->shownBadges().first().second.tooltip,
             QStringLiteral("1 route without operator"));

    QTest::mouseClick(machines, Qt::LeftButton);
    QCOMPARE(host.opened, QList<int>{DashboardPane::machines});
    pane.findChild<QPushButton*>(QStringLiteral("newMachineButton"))->click();
    pane.findChild<QPushButton*>(QStringLiteral("newRouteButton"))->click();
    QCOMPARE(host.opened, (QList<int>{DashboardPane::machines, DashboardPane::machineForm}));
    QCOMPARE(host.planning, QStringList{"dashboard"});
    QCOMPARE(pane.findChild<QLabel*>(QStringLiteral("operatorCount"))->text(), QStringLiteral("2"));
}

void TestMachinesHome::homeConnectionRefusedThenRetryReloads() {
    QTcpServer reserve;
    QVERIFY(reserve.listen(QHostAddress::LocalHost));
    const quint16 port = reserve.serverPort();
    reserve.close();
    ServiceRegistry::instance().clear();
    useServer(QStringLiteral("http://127.0.0.1:%1/api").arg(port));

    PaneServices services;
    services.api = ServiceRegistry::instance().find<ApiService>();
    RecordingHost host;
    services.host = &host;
    HomePane pane(services);
    pane.show();
    QVERIFY(loaded(pane.loadState()));
    QCOMPARE(pane.statusPane()->body(), StatusPane::Body::connectionError);

    // The server is back on that port: Retry loads the four lists again.
    QTcpServer back;
    QVERIFY(back.listen(QHostAddress::LocalHost, port));
    QStringList paths;
    connect(&back, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = back.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            const QByteArray head = socket->readAll();
            RecordedRequest request;
            const QList<QByteArray> words = head.split(' ');
            request.method = words.value(0);
            request.path = words.value(1).split('?').value(0);
            paths << QString::fromLatin1(request.path);
            const FakeResponse reply = answer(request);
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                          " OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
            socket->disconnectFromHost();
        });
    });
    pane.findChild<QPushButton*>(QStringLiteral("connectionErrorRetry"))->click();
    QVERIFY(QTest::qWaitFor([&] { return pane.statusPane()->body() == StatusPane::Body::content; }, 10000));
    QCOMPARE(paths, (QStringList{"/api/admin/operators", "/api/admin/clients", "/api/admin/machines",
                                 "/api/admin/routes"}));
    QCOMPARE(pane.card(DashboardPane::clients)->count(), 1); // the other is in the bin
}

void TestMachinesHome::screenshots_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::newRow("en_light") << "en" << false;
    QTest::newRow("fr_light") << "fr" << false;
    QTest::newRow("en_dark") << "en" << true;
    QTest::newRow("fr_dark") << "fr" << true;
}

void TestMachinesHome::screenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    Theme::apply(*qApp, dark ? Theme::Mode::Dark : Theme::Mode::Light);
    installTranslations(QLocale(language));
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
