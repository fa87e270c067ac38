// A record's name shows as typed wherever it becomes the text of a widget
// that reads "&" as a mnemonic mark (buttons, check boxes, tabs, a buddy's
// label): "Bar & Café" shows an "&", takes no Alt shortcut, and screen
// readers hear the name itself.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "test_env.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/route_planning/clients_without_coords_panel.h"
#include "ui/route_planning/machine_assignment_dialog.h"
#include "ui/van_stock/stock_group_table.h"
#include "ui/van_stock/van_stock_dialog.h"
#include "ui/van_stock/van_stock_screen.h"
#include "ui/widgets/mnemonic_text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

// The same name is given to the operator, the client, the stock category and the stock item below,
// so each place under test has to deal with the same lone ampersand.
const QString kName = QStringLiteral("Bar & Café");

// Callers pass a braced object, which becomes an array of one element, the list form in which the
// fake server answers.
QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// What a screen reader hears for a widget (or a child of it, such as a tab).
QString accessibleName(QObject* object, int child = -1) {
    // A null interface gives an empty string, so a widget without accessibility support fails the
    // comparison in the test and does not crash it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr)
        return {};
    // The default of -1 asks for the widget itself; 0 and up pick a child by its accessible index,
    // such as the first tab of a tab bar.
    if (child >= 0)
        iface = iface->child(child);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// Stands in for the host that the van stock screen gets through its services. Navigation does
// nothing, and there are no arguments and no anchor widget.
class NoHost : public PaneHost {
public:
    void navigateTo(Pane, const QVariant&) override {}
    void openPlanning(Pane) override {}
    void goBack() override {}
    QVariant arguments() const override { return {}; }

protected:
    QWidget* anchor() const override { return nullptr; }
};

} // namespace

class TestNamesAsTyped : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void escapeMnemonic_data();
    void escapeMnemonic();
    void namesShowAsTyped_data();
    void namesShowAsTyped();

private:
    FakeResponse answer(const RecordedRequest& request);

    // Members are destroyed in reverse order: the controller goes before the ApiService it points
    // to, and the server goes last. Keep this order when adding members.
    FakeHttpServer m_server;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<RoutePlanningController> m_planning;
    PlanningWeek m_week;
};

void TestNamesAsTyped::initTestCase() {
    isolateTestEnvironment("test_names_as_typed");
    installTranslations(QLocale(QStringLiteral("en")));
    // Must be set before loadWeekData() below, since answer() copies its year and week number into
    // the route it returns.
    m_week = currentWeek();
    // The handler has to be in place before the first request, and the server before init(), which
    // is given its base URL.
    m_server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    m_api = std::make_unique<ApiService>();
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl("/api")}})));
    m_planning = std::make_unique<RoutePlanningController>(m_api.get());
    runTask(m_planning->loadWeekData());
    // namesShowAsTyped() dereferences the state without a check. A failure here makes Qt Test skip
    // the test functions, so they do not run on an empty state.
    QVERIFY(m_planning->state().has_value());
}

// One operator and one client, both named "Bar & Café"; the client has no
// coordinates and its machine is on the operator's route this week.
FakeResponse TestNamesAsTyped::answer(const RecordedRequest& request) {
    // Leaves only the resource: "/api/admin/operators" becomes "operators". The comparisons below
    // are exact except for routes, where anything may follow the word.
    const QString path = QUrl::fromPercentEncoding(request.path).remove(QStringLiteral("/api/admin/"));
    // Writes are acknowledged with an empty object and change nothing, so the data stays the same
    // for each row.
    if (request.method != "GET")
        return {200, "{}"};
    if (path == QLatin1String("operators"))
        return {200, compact({QJsonObject{{"employee_id", "op1"}, {"name", kName}}})};
    if (path == QLatin1String("clients"))
        return {200, compact({QJsonObject{
                         {"client_id", "c1"}, {"name", kName}, {"address", "1 rue"}, {"machine_count", 1}}})};
    if (path == QLatin1String("machines"))
        return {200, compact({QJsonObject{{"serial_number", "A"}, {"client_id", "c1"}}})};
    // The same route comes back whatever follows "routes" in the path. Its ids must match the
    // records above: op1 drives it, c1 is visited and machine A belongs to c1.
    if (path.startsWith(QLatin1String("routes"))) {
        const QJsonObject route{{"company_id", "co"},     {"route_id", "r1"},
                                {"employee_id", "op1"},   {"year", m_week.year},
                                {"week_number", m_week.weekNumber}, {"client_ids", QJsonArray{"c1"}},
                                {"machine_ids", QJsonArray{"A"}},   {"van_stock", QJsonArray()}};
        return {200, compact({route})};
    }
    // Other lists are empty, which lets loading finish without a fixture for each of them.
    return {200, "[]"};
}

void TestNamesAsTyped::escapeMnemonic_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("no ampersand") << "Café du Port" << "Café du Port";
    QTest::newRow("between words") << "Bar & Café" << "Bar && Café";
    QTest::newRow("before a letter") << "R&D" << "R&&D";
    // Each "&" is doubled on its own, even beside another: two become four. Treating "&&" as
    // already escaped would show one "&" where the user typed two.
    QTest::newRow("doubled already") << "A && B" << "A &&&& B";
    QTest::newRow("at the end") << "Café &" << "Café &&";
    QTest::newRow("empty") << "" << "";
}

void TestNamesAsTyped::escapeMnemonic() {
    QFETCH(QString, name);
    QFETCH(QString, escaped);
    // The leading :: is needed because this test method hides the free function of the same name.
    QCOMPARE(::escapeMnemonic(name), escaped);
    QVERIFY(QKeySequence::mnemonic(escaped).isEmpty());
    // The way back must restore the exact input, so "A &&&& B" gives "A && B" and not "A & B".
    QCOMPARE(plainFromMnemonic(escaped), name);
}

void TestNamesAsTyped::namesShowAsTyped_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("text");           // the widget's text, as Qt needs it to show the name
    QTest::addColumn<QString>("accessibleName"); // what a screen reader hears
    QTest::newRow("assignment dialog tile") << "tile" << "Bar && Café" << kName;
    QTest::newRow("chip of a client without coordinates") << "chip" << "Bar && Café (1)" << "Bar & Café (1)";
    QTest::newRow("van stock dialog check box") << "check box" << "Bar && Café"
                                                << "Bar & Café — Visited warehouse";
    // The expected name ends with the separator because the test cuts off the stock status after
    // the first ", " and puts the separator back.
    QTest::newRow("van stock tab") << "tab" << "Bar && Café" << "Bar & Café, ";
    QTest::newRow("van stock item, label of its quantity") << "item label" << "Bar && Café"
                                                           << "Bar & Café — Quantity";
}

void TestNamesAsTyped::namesShowAsTyped() {
    QFETCH(QString, place);
    QFETCH(QString, text);
    // This local hides the helper of the same name, so the calls below are written
    // ::accessibleName.
    QFETCH(QString, accessibleName);
    const PlanningState& state = *m_planning->state();
    const Client& client = state.clients().first();

    QString shownText;
    QString heard;
    // Owns the widget of the chosen branch, so it is deleted even when a failed check returns
    // early from the test.
    std::unique_ptr<QWidget> holder;
    if (place == QLatin1String("tile")) {
        auto* dialog = new MachineAssignmentDialog(client, state);
        holder.reset(dialog);
        dialog->show();
        QAbstractButton* tile = dialog->tileFor(QStringLiteral("op1"));
        QVERIFY(tile);
        shownText = tile->text();
        heard = ::accessibleName(tile);
    } else if (place == QLatin1String("chip")) {
        auto* panel = new ClientsWithoutCoordsPanel;
        holder.reset(panel);
        panel->setState(state);
        panel->show();
        QCOMPARE(panel->chips().size(), 1);
        shownText = panel->chips().first()->text();
        heard = ::accessibleName(panel->chips().first());
    } else if (place == QLatin1String("check box")) {
        auto* dialog = new VanStockDialog(m_planning.get(), m_api.get());
        holder.reset(dialog);
        dialog->setVisible(true);
        // The check box appears only after the dialog has been shown and events have run, so the
        // lookup is repeated for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->checkBox(QStringLiteral("op1")) != nullptr, 5000);
        QCheckBox* box = dialog->checkBox(QStringLiteral("op1"));
        shownText = box->text();
        heard = ::accessibleName(box);
    } else if (place == QLatin1String("tab")) {
        // The host and the services live only in this branch, while the holder outlives it. That
        // is why the holder is emptied at the end of the branch, before these two go out of scope.
        NoHost host;
        PaneServices services;
        services.host = &host;
        services.api = m_api.get();
        RoutePlanningController* planning = m_planning.get();
        services.planning = [planning] { return planning; };
        auto* screen = new VanStockScreen(services);
        holder.reset(screen);
        screen->resize(900, 600);
        screen->show();
        QTRY_COMPARE_WITH_TIMEOUT(screen->tabs()->count(), 1, 5000);
        shownText = screen->tabs()->tabText(0);
        // The tab's name is followed by its stock status.
        heard = ::accessibleName(screen->tabs()->tabBar(), 0).section(QStringLiteral(", "), 0, 0) +
                QStringLiteral(", ");
        holder.reset();
    } else {
        // This table needs neither the server nor the controller: its category and item are built
        // by hand, both with the tested name.
        Category category{QStringLiteral("cat-1"), kName, QStringLiteral("☕"), std::nullopt};
        Item item{QStringLiteral("item-1"), kName, QStringLiteral("cat-1"), QStringLiteral("kg"), 1.0,
                  std::nullopt};
        StockGroupTable::Options options;
        options.text = [](const Item&) { return QString(); };
        options.editable = [](const Item&) { return true; };
        options.changed = [](const Item&, const QString&) {};
        auto* table = new StockGroupTable(StockGroup{category, {item}}, options);
        holder.reset(table);
        table->show();
        QLineEdit* field = table->field(QStringLiteral("item-1"));
        QVERIFY(field);
        QLabel* label = nullptr;
        // The label is found by its buddy, since the category carries the same name and a search
        // by text could match the wrong label. The buddy also matters to the result: a QLabel
        // reads "&" as a mnemonic only when it has one.
        for (QLabel* candidate : table->findChildren<QLabel*>()) {
            if (candidate->buddy() == field)
                label = candidate;
        }
        QVERIFY(label);
        shownText = label->text();
        // The name is read from the edit field, not from the label, because the field is what
        // takes the focus.
        heard = ::accessibleName(field);
    }
    QCOMPARE(shownText, text);
    // A doubled "&&" yields no key sequence, while a single "&" before a letter would yield Alt
    // plus that letter.
    QVERIFY2(QKeySequence::mnemonic(shownText).isEmpty(), "the name takes no Alt shortcut");
    QCOMPARE(heard, accessibleName);
}

QTEST_MAIN(TestNamesAsTyped)
#include "test_names_as_typed.moc"
