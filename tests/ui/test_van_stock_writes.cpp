// Van stock writes that never lose or misplace what the user typed, over a
// small stateful API whose replies can be held back: one table of faults for
// the van stock screen (what its quantity fields take and how Save reads
// them, printing with unsaved quantities, Refresh after a stock saved
// elsewhere, and when a write may start) and one for the van stock dialog
// (ticks still loading, Confirm twice, the week on screen, quantities).
// Each row names one fault of the earlier code; the checks that already held
// are in soundAlready().

#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "domain/status/load_state.h"
#include "domain/van_stock/van_stock_controller.h"
#include "domain/van_stock/van_stock_dialog_controller.h"
#include "domain/van_stock/van_stock_texts.h"
#include "deferred_http_server.h"
#include "run_task.h"
#include "test_env.h"
#include "ui/app/pane_table.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/van_stock/van_stock_dialog.h"
#include "ui/van_stock/van_stock_operator_page.h"
#include "ui/van_stock/van_stock_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

using Stock = QList<QPair<QString, double>>;

// One route as the server holds it. Tests also edit the stock directly, to play a save made from
// elsewhere.
struct FakeRoute {
    QString id;
    QString employee;
    PlanningWeek week;
    Stock stock;
};

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Client and machine lists are sent empty, as these tests look only at the stock; quantities go
// out as plain numbers.
QJsonObject routeJson(const FakeRoute& r) {
    QJsonArray stock;
    for (const auto& [item, quantity] : r.stock)
        stock.append(QJsonObject{{"item_id", item}, {"loaded_quantity", quantity}});
    return {{"company_id", "co"},     {"route_id", r.id},         {"employee_id", r.employee},
            {"year", r.week.year},    {"week_number", r.week.weekNumber}, {"client_ids", QJsonArray()},
            {"machine_ids", QJsonArray()}, {"van_stock", stock}};
}

// "[tea:2.5,cola:1]"
QString stockText(const Stock& stock) {
    // QString::number() writes 7.0 as 7, which is why the expected writes read tea:7 while fields
    // and loading sheets say 7.0. A stock without lines gives [].
    QStringList lines;
    for (const auto& [item, quantity] : stock)
        lines.append(item + QLatin1Char(':') + QString::number(quantity));
    return QLatin1Char('[') + lines.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Two operators, Ana (op1) and Ben (op2); one category with Tea (g, 250)
// and Cola (L, 1). Every write is recorded, refused ones included.
class Backend {
public:
    QList<FakeRoute> routes;
    // In order of arrival. A request that no branch of handle() knows is logged too, even a GET,
    // so an unexpected call shows up when a test compares the list.
    QStringList writes;
    bool refuseWrites = false;
    // The by-week request for this one week answers 500, while other weeks load as usual.
    std::optional<PlanningWeek> failingWeek;

    // Points into the routes list, so the result holds only until that list is changed or
    // replaced, as init() does. Null for an unknown id.
    FakeRoute* route(const QString& id) {
        for (FakeRoute& r : routes)
            if (r.id == id)
                return &r;
        return nullptr;
    }

    // Answers from the state above with the first branch that matches. The prefix is cut off
    // first, so a path like routes/r1/van-stock splits into three parts with the route's id in the
    // middle.
    FakeResponse handle(const RecordedRequest& request) {
        QString path = QUrl::fromPercentEncoding(request.path);
        path.remove(0, QStringLiteral("/api/admin/").size());
        const QStringList parts = path.split(QLatin1Char('/'));
        const QByteArray method = request.method;
        if (method == "GET" && path == "operators")
            return FakeResponse(200, compact({QJsonObject{{"employee_id", "op1"}, {"name", "Ana"}},
                                              QJsonObject{{"employee_id", "op2"}, {"name", "Ben"}}}));
        if (method == "GET" && (path == "clients" || path == "machines"))
            return FakeResponse(200, "[]");
        if (method == "GET" && path == "categories")
            return FakeResponse(200, compact({QJsonObject{
                                         {"category_id", "c1"}, {"category_name", "Drinks"}, {"category_icon", "☕"}}}));
        // Notices and loading sheets use the name Tea, while routes and writes use the id tea; the
        // checks below depend on both.
        if (method == "GET" && path == "items")
            return FakeResponse(200, compact({QJsonObject{{"item_id", "tea"},
                                                          {"name", "Tea"},
                                                          {"category_id", "c1"},
                                                          {"unit", "g"},
                                                          {"conversion_factor", 250}},
                                              QJsonObject{{"item_id", "cola"},
                                                          {"name", "Cola"},
                                                          {"category_id", "c1"},
                                                          {"unit", "L"},
                                                          {"conversion_factor", 1}}}));
        // The last two parts are the year and the week number. The failing week is checked before
        // the routes are gathered, so it answers 500 even if it has some.
        if (method == "GET" && parts.size() == 4 && parts[1] == "by-week") {
            const PlanningWeek week{parts[2].toInt(), parts[3].toInt()};
            if (failingWeek && *failingWeek == week)
                return FakeResponse(500, R"({"error":"week unavailable"})");
            QJsonArray result;
            for (const FakeRoute& r : routes)
                if (r.week == week)
                    result.append(routeJson(r));
            return FakeResponse(200, compact(result));
        }
        if (method == "GET" && path == "routes") {
            QJsonArray result;
            for (const FakeRoute& r : routes)
                result.append(routeJson(r));
            return FakeResponse(200, compact(result));
        }
        // The lookup at the end sends an unknown id on to the 404, and means that the route
        // dereferenced below is not null.
        if (parts.size() == 3 && parts[2] == "van-stock" && route(parts[1])) {
            Stock stock;
            // A request without a JSON body parses to a null document, whose array is empty, so
            // the loop does not run for it.
            for (const QJsonValue& line : QJsonDocument::fromJson(request.body).array())
                stock.append({line["item_id"].toString(), line["loaded_quantity"].toDouble()});
            writes << (method == "PUT" ? QStringLiteral("PUT %1 %2").arg(parts[1], stockText(stock))
                                       : QStringLiteral("%1 %2 van-stock").arg(QString::fromLatin1(method), parts[1]));
            // The order counts: log, refuse, then store. A refused write is thus in the list but
            // leaves the stock alone, which the print row sees as an unchanged 2.0 on the sheet.
            if (refuseWrites)
                return FakeResponse(500, R"({"error":"refused"})");
            // A PUT replaces the whole stock instead of merging lines; another method on this path
            // empties it.
            route(parts[1])->stock = method == "PUT" ? stock : Stock();
            return FakeResponse(200, "{}");
        }
        writes << QString::fromLatin1(method) + QLatin1Char(' ') + path;
        return FakeResponse(404, R"({"error":"not here"})");
    }
};

// Ignores navigation and offers neither arguments nor an anchor widget, as these tests stay on one
// pane.
class RecordingHost : public PaneHost {
public:
    void navigateTo(Pane, const QVariant&) override {}
    void openPlanning(Pane) override {}
    void goBack() override {}
    QVariant arguments() const override { return {}; }

protected:
    QWidget* anchor() const override { return nullptr; }
};

// Sends key presses instead of calling setText(), which would bypass the field's input filter.
// That filter is what turns 7abc into 7. The old text is selected and deleted first, so the new
// one does not add to it.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Save, Copy W-1, Keep W-1 stock and Reset all there and enabled, and Tea's
// quantity open to typing.
bool writeControlsEnabled(VanStockOperatorPage* page) {
    if (!page)
        return false;
    for (const char* name : {"saveStockButton", "copyPreviousButton", "keepPreviousButton", "resetStockButton"}) {
        auto* button = page->findChild<QPushButton*>(QLatin1String(name));
        if (!button || !button->isEnabled())
            return false;
    }
    QLineEdit* tea = page->field(QStringLiteral("tea"));
    return tea && !tea->isReadOnly();
}

// Tea's quantity on the operator's loading sheet; empty when not listed.
QString picklistQuantity(const PicklistDocument& document, const QString& item) {
    // Gives the first match over pages, groups and lines, as the formatted text that is printed,
    // such as 7.0.
    for (const PicklistPage& page : document.pages)
        for (const PicklistGroup& group : page.groups)
            for (const PicklistLine& line : group.lines)
                if (line.item == item)
                    return line.quantity;
    return {};
}

// Lets a TaskScope run the dialog while the test goes on working with it. The result stays empty
// until the dialog has ended, so the pointer has to stay valid as long as the task runs.
QCoro::Task<> runDialog(QWidget* parent, RoutePlanningController* planning, ApiService* api,
                        std::optional<bool>* result) {
    result->emplace(co_await VanStockDialog::show(parent, planning, api));
}

// What holds the screen or dialog in a state where writes must wait.
enum Condition { none, pastWeek, loading, failedLoad, writing, tickPending, confirming };
// What the user does on the screen.
enum Action { noAction, save, refreshThenSave, printCancel, printSave, everyWrite };

} // namespace

// The server and the API service live for the whole run, while init() gives each row a new backend
// state and a new planning controller. Members are destroyed in reverse order, so the controller
// goes before the service it uses, and the service before the server.
class TestVanStockWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void screenFaults_data();
    void screenFaults();
    void dialogFaults_data();
    void dialogFaults();
    void soundAlready();

private:
    PaneServices services();
    bool settled();
    // From here on replies stay in m_server.held() until releaseAll(), which is how a load or a
    // save is frozen half-way.
    void hold() { m_server.setAutomatic(false); }
    // Returns to automatic replies, and so answers what was held.
    void releaseAll() { m_server.setAutomatic(true, 0); }
    // Tells a held save from held loads, as both may wait at the same time.
    bool heldWrite() const {
        for (const RecordedRequest& request : m_server.held())
            if (request.method != "GET")
                return true;
        return false;
    }

    DeferredHttpServer m_server;
    Backend m_backend;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<RoutePlanningController> m_planning;
    RecordingHost m_host;
    // Taken once in initTestCase(); init() builds the backend's routes around it.
    PlanningWeek m_week;
    // Deleted together with its files when the test object goes, so no picklists are left behind.
    QTemporaryDir m_dir;
};

void TestVanStockWrites::initTestCase() {
    isolateTestEnvironment("test_van_stock_writes");
    installTranslations(QLocale(QStringLiteral("en")));
    m_server.setAutomatic(true, 0);
    // Captures this and not the backend's data, so the handler goes on working after init()
    // assigns a new Backend.
    m_server.setHandler([this](const RecordedRequest& request) { return m_backend.handle(request); });
    m_api = std::make_unique<ApiService>();
    // Points the service at the local server, so no request leaves this machine; runTask() waits
    // until the service is ready.
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl("/api")}})));
    m_week = currentWeek();
}

void TestVanStockWrites::init() {
    const PlanningWeek past = previousWeek(m_week);
    // Also drops the write log, the refusal switch and the failing week left by the previous row.
    m_backend = Backend();
    // The quantities differ on purpose, so a number tells where it came from: 2 of Tea is Ana's
    // stock this week and 4 is last week's. Ben has nothing this week and 3 of Cola last week.
    m_backend.routes = {{"r1", "op1", m_week, {{"tea", 2.0}}},
                        {"r2", "op2", m_week, {}},
                        {"p1", "op1", past, {{"tea", 4.0}}},
                        {"p2", "op2", past, {{"cola", 3.0}}}};
    // Has to come before the load below, which would wait for its replies if requests were still
    // held.
    releaseAll();
    m_planning = std::make_unique<RoutePlanningController>(m_api.get());
    runTask(m_planning->loadWeekData());
    QVERIFY(m_planning->state().has_value());
    // Notices and scripted answers are shared by the whole process, so they are cleared for the
    // checks that count from 0.
    Notices::resetRecord();
    scriptedQuestions().clear();
}

void TestVanStockWrites::cleanup() {
    // The order matters: release the replies, wait until they have landed, then destroy the
    // controller they belong to. With requests still held, settled() could not succeed.
    releaseAll();
    QVERIFY(settled());
    m_planning.reset();
    // A French row would otherwise leave its decimal comma to the next test.
    installTranslations(QLocale(QStringLiteral("en")));
}

PaneServices TestVanStockWrites::services() {
    PaneServices s;
    s.pane = Pane::vanStock;
    s.title = paneTitle(s.pane);
    s.host = &m_host;
    s.api = m_api.get();
    // The provider copies the raw pointer, so a screen built from these services must be gone
    // before cleanup() resets m_planning.
    RoutePlanningController* planning = m_planning.get();
    s.planning = [planning] {
        return planning;
    };
    return s;
}

// Nothing held and nothing loading, still so a moment later: a write's
// replies lead to further requests (a reload), which must land too.
bool TestVanStockWrites::settled() {
    // A missing controller counts as idle, so only the server's queue matters then.
    const auto quiet = [&] { return m_server.held().isEmpty() && (!m_planning || !m_planning->isLoading()); };
    // Quiet has to last 100 ms to count. If a reload began in that time, the next round waits
    // again, for up to 10 seconds a round and 50 rounds in all.
    for (int round = 0; round < 50; ++round) {
        if (!QTest::qWaitFor(quiet, 10000))
            return false;
        QTest::qWait(100);
        if (quiet())
            return true;
    }
    return false;
}

void TestVanStockWrites::screenFaults_data() {
    QTest::addColumn<QString>("language");
    // Conditions and actions are stored as int, hence the casts in the rows; the test compares
    // them with the enumerators directly.
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("typed");        // into Ana's Tea field ("" types nothing)
    QTest::addColumn<double>("serverChange");  // Tea saved elsewhere before the action (0: none)
    QTest::addColumn<bool>("refuse");          // the server refuses every write
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("controls");        // write controls enabled once the condition holds
    QTest::addColumn<QString>("fieldAfter");   // Ana's Tea field at the end
    QTest::addColumn<QStringList>("writes");   // every write the server received
    QTest::addColumn<QString>("notice");       // how the last notice starts ("" for none)
    QTest::addColumn<int>("asked");            // questions asked
    QTest::addColumn<bool>("pdf");             // a picklist was written
    QTest::addColumn<QString>("picklistTea");  // Tea on Ana's loading sheet at the end

    // 2. Quantities are never lost in silence.
    QTest::newRow("letters are refused as they are typed")
        << "en" << int(none) << "7abc" << 0.0 << false << int(save) << true << "7"
        << QStringList{"PUT r1 [tea:7]"} << "Stock saved" << 0 << false << "7.0";
    // The field keeps the comma as typed, while the write and the loading sheet carry 2.5 with a
    // point.
    QTest::newRow("French decimal comma is read as a decimal")
        << "fr" << int(none) << "2,5" << 0.0 << false << int(save) << true << "2,5"
        << QStringList{"PUT r1 [tea:2.5]"} << "Stock enregistré" << 0 << false << "2.5";
    // The comma can be typed in English but not saved: the field keeps it for the user to correct,
    // and the sheet still shows the server's 2.0.
    QTest::newRow("English comma is named at save, neither 0 nor 25")
        << "en" << int(none) << "2,5" << 0.0 << false << int(save) << true << "2,5" << QStringList{}
        << "Cannot read the quantity of Tea: “2,5”. Nothing was saved." << 0 << false << "2.0";
    QTest::newRow("a lone separator is named at save, nothing written")
        << "en" << int(none) << "." << 0.0 << false << int(save) << true << "." << QStringList{}
        << "Cannot read the quantity of Tea: “.”. Nothing was saved." << 0 << false << "2.0";

    // 3. The picklist prints what the server holds.
    QTest::newRow("picklist shows the saved stock, not the unsaved field")
        << "en" << int(none) << "9" << 0.0 << false << int(noAction) << true << "9" << QStringList{} << ""
        << 0 << false << "2.0";
    // One question, no write and no file; the typed 9 stays in the field.
    QTest::newRow("print with unsaved stock asks; Cancel prints and writes nothing")
        << "en" << int(none) << "9" << 0.0 << false << int(printCancel) << true << "9" << QStringList{} << ""
        << 1 << false << "2.0";
    // The PUT comes before the file, so the sheet holds 9.0. The last notice is the one about the
    // file, not the one about the stock.
    QTest::newRow("Save and print saves, then prints the saved stock")
        << "en" << int(none) << "9" << 0.0 << false << int(printSave) << true << "9"
        << QStringList{"PUT r1 [tea:9]"} << "Saved to " << 1 << true << "9.0";
    // The write is logged although refused. The sheet stays at 2.0 and the typed 9 is kept for
    // another try.
    QTest::newRow("Save and print refused by the server prints nothing")
        << "en" << int(none) << "9" << 0.0 << true << int(printSave) << true << "9"
        << QStringList{"PUT r1 [tea:9]"} << "Error: " << 1 << false << "2.0";

    // 4. Refresh brings a stock saved elsewhere into untouched fields.
    QTest::newRow("Refresh refills an untouched field; Save keeps the newer stock")
        << "en" << int(none) << "" << 5.0 << false << int(refreshThenSave) << true << "5.0"
        << QStringList{"PUT r1 [tea:5]"} << "Stock saved" << 0 << false << "5.0";

    // 5. When a write may start.
    QTest::newRow("past week: no write starts")
        << "en" << int(pastWeek) << "" << 0.0 << false << int(everyWrite) << false << "4.0" << QStringList{} << ""
        << 0 << false << "4.0";
    // The 9 is typed before the load starts, and has to survive that load as an unsaved edit.
    QTest::newRow("week loading: controls off, no write starts")
        << "en" << int(loading) << "9" << 0.0 << false << int(everyWrite) << false << "9" << QStringList{} << ""
        << 0 << false << "2.0";
    // The selection moves on to next week, whose load fails, while the fields still show this
    // week. A write is barred as long as the two differ.
    QTest::newRow("shown week is not the selected one: controls off, no write starts")
        << "en" << int(failedLoad) << "9" << 0.0 << false << int(everyWrite) << false << "9" << QStringList{}
        << "" << 0 << false << "2.0";
    // The one PUT comes from setting up the condition; the four calls of everyWrite must add
    // nothing to it.
    QTest::newRow("a save running: controls off, no second write")
        << "en" << int(writing) << "9" << 0.0 << false << int(everyWrite) << false << "9"
        << QStringList{"PUT r1 [tea:9]"} << "Stock saved" << 0 << false << "9.0";
}

void TestVanStockWrites::screenFaults() {
    QFETCH(QString, language);
    QFETCH(int, condition);
    QFETCH(QString, typed);
    QFETCH(double, serverChange);
    QFETCH(bool, refuse);
    QFETCH(int, action);
    QFETCH(bool, controls);
    QFETCH(QString, fieldAfter);
    QFETCH(QStringList, writes);
    QFETCH(QString, notice);
    QFETCH(int, asked);
    QFETCH(bool, pdf);
    QFETCH(QString, picklistTea);

    // Comes before the screen is built, so that it starts out in the row's language.
    installTranslations(QLocale(language));
    // The past week is selected before the screen exists, so the screen opens on it. The other
    // conditions arise under a screen already shown.
    if (condition == pastWeek) {
        const PlanningWeek past = previousWeek(m_week);
        m_planning->selectWeek(past);
        QVERIFY(settled());
    }
    VanStockScreen screen(services());
    screen.resize(1000, 700);
    screen.show();
    // The pages are used right away, so the tabs have to be up first.
    QVERIFY(QTest::qWaitFor([&] { return screen.body() == VanStockScreen::Body::tabs; }));
    VanStockController* controller = screen.controller();
    const QString ana = QStringLiteral("op1");
    QVERIFY(screen.page(ana));
    if (!typed.isEmpty())
        typeInto(screen.page(ana)->field(QStringLiteral("tea")), typed);
    m_backend.refuseWrites = refuse;

    // Lives to the end of the test, because the load started in the loading case goes on beyond
    // the switch.
    TaskScope scope;
    switch (condition) {
    case loading:
        // Held before the load starts; otherwise the replies could arrive before the controls are
        // checked.
        hold();
        scope.start(m_planning->loadWeekData());
        QVERIFY(QTest::qWaitFor([&] { return m_planning->isLoading(); }));
        break;
    case failedLoad:
        // Set before the week changes, so the request made there already meets the 500.
        m_backend.failingWeek = nextWeek(m_week);
        m_planning->nextWeek();
        QVERIFY(settled());
        QVERIFY(!m_planning->errorMessage().isEmpty());
        break;
    case writing:
        hold();
        QTest::mouseClick(screen.page(ana)->findChild<QPushButton*>(QStringLiteral("saveStockButton")),
                          Qt::LeftButton);
        // Waits until the write has reached the server, so the save is known to be under way when
        // the controls are checked.
        QVERIFY(QTest::qWaitFor([&] { return heldWrite(); }));
        break;
    default:
        break;
    }
    QCOMPARE(writeControlsEnabled(screen.page(ana)), controls);

    // Changes the server behind the screen's back; the screen learns of it only by loading again.
    if (serverChange > 0)
        m_backend.route(QStringLiteral("r1"))->stock = {{"tea", serverChange}};
    // A plain name: the file dialog takes a comma for something else.
    static int sheets = 0;
    // The counter gives a new name to each row, since the folder is shared and the check at the
    // end asks whether this file exists.
    const QString path = m_dir.filePath(QStringLiteral("picklist_%1.pdf").arg(++sheets));
    switch (action) {
    case save:
        QTest::mouseClick(screen.page(ana)->findChild<QPushButton*>(QStringLiteral("saveStockButton")),
                          Qt::LeftButton);
        // In these rows a save ends in a notice, whether it succeeded or not, so the first notice
        // marks its end.
        QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }));
        break;
    case refreshThenSave:
        screen.findChild<QToolButton*>(QStringLiteral("refreshButton"))->click();
        // The refill has to land before Save is clicked, or Save could still read the old
        // quantity.
        QVERIFY(settled());
        QVERIFY(QTest::qWaitFor([&] { return screen.body() == VanStockScreen::Body::tabs; }));
        QTest::mouseClick(screen.page(ana)->findChild<QPushButton*>(QStringLiteral("saveStockButton")),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }));
        break;
    case printCancel:
    case printSave: {
        // Queued before the menu entry is triggered, so the answer is ready when the question
        // comes. True stands for Save and print, false for Cancel.
        scriptedQuestions().answerNext(action == printSave);
        auto* menu = screen.findChild<QMenu*>(QStringLiteral("picklistMenu"));
        QAction* pdfAction = nullptr;
        // The entry is found by the same translated text the menu uses, so the row's language
        // makes no difference.
        for (QAction* a : menu->actions())
            if (a->text() == VanStockTexts::saveSelectedOperatorPdf())
                pdfAction = a;
        QVERIFY(pdfAction);
        pdfAction->trigger();
        // The file is chosen once the stock on screen is the server's.
        QPointer<QFileDialog> files;
        (void)QTest::qWaitFor(
            [&] {
                // Searched again on each poll. A dialog that is expected gets up to 10 seconds to
                // appear; where none is expected, 1.5 seconds without one are enough to go on.
                files = screen.findChild<QFileDialog*>(QStringLiteral("picklistPdfDialog"));
                return !files.isNull();
            },
            action == printSave && !refuse ? 10000 : 1500);
        // Also entered if a dialog turns up in a row that expects none. The file is then written
        // and the pdf check at the end fails.
        if (files) {
            // Typed as a user would: selectFile() leaves a focused name field alone.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            // The cast reaches the public accept() of the base class; the call is virtual, so
            // QFileDialog's version runs.
            static_cast<QDialog*>(files.data())->accept(); // QFileDialog's own is protected
        }
        QVERIFY(settled());
        break;
    }
    case everyWrite:
        // Goes past the buttons to the controller, so its own guard is tested and not just the
        // disabled controls.
        controller->start(controller->saveStock(ana));
        controller->start(controller->keepPreviousStock(ana));
        controller->start(controller->copyFromPreviousWeek(ana));
        controller->resetStock(ana);
        // Gives a write that did start the time to reach the server and show up in the log.
        QTest::qWait(100);
        break;
    default:
        break;
    }
    // Lets the frozen load or save finish, so the checks below see the final state.
    releaseAll();
    QVERIFY(settled());
    // The save held since the setup gets its reply only now, and its notice follows that reply.
    if (condition == writing)
        QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }));

    // The page is asked for again instead of kept from before, as a reload may have built a new
    // one.
    QCOMPARE(screen.page(ana)->field(QStringLiteral("tea"))->text(), fieldAfter);
    QCOMPARE(m_backend.writes, writes);
    if (notice.isEmpty())
        QCOMPARE(Notices::shownCount(), 0);
    else
        QVERIFY2(Notices::lastText().startsWith(notice), qPrintable(Notices::lastText()));
    QCOMPARE(scriptedQuestions().askedCount(), asked);
    // The rows that ask run in English, so literal texts can be compared. With Cancel as the
    // default, a stray Enter writes nothing.
    if (asked > 0) {
        const ConfirmRequest question = scriptedQuestions().lastRequest();
        QCOMPARE(question.title, QStringLiteral("Unsaved stock"));
        QCOMPARE(question.confirmText, QStringLiteral("Save and print"));
        QVERIFY(question.cancelIsDefault);
    }
    QCOMPARE(QFile::exists(path), pdf);
    // Read from the controller and not from the PDF, so the sheet's content is checked in rows
    // that print nothing too.
    QCOMPARE(picklistQuantity(controller->picklist(ana), QStringLiteral("Tea")), picklistTea);
}

void TestVanStockWrites::dialogFaults_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("typed");          // into Ana's Tea field once ticked ("" types nothing)
    QTest::addColumn<bool>("confirmEnabled");    // once the condition holds
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("closed");            // the dialog ended confirmed
    QTest::addColumn<QString>("notice");         // how the last notice starts ("" for none)

    // 1. Ticks still loading and Confirm twice.
    QTest::newRow("Confirm waits for a tick still loading, and never clears its route")
        << "en" << int(tickPending) << "" << false << QStringList{} << false << "";
    // The 4 is last week's Tea, which ticking Ana brings in, where this week's stock would give 2.
    // Ben is not ticked, so his route is cleared. Each write appears once although Confirm is
    // started twice.
    QTest::newRow("Confirm runs once at a time, and Escape waits for it")
        << "en" << int(confirming) << "" << false << QStringList{"PUT r1 [tea:4]", "DELETE r2 van-stock"} << true
        << "";
    // 5. The week on screen.
    QTest::newRow("past week: Confirm off, nothing written")
        << "en" << int(pastWeek) << "" << false << QStringList{} << false << "";
    QTest::newRow("week loading: Confirm off, nothing written")
        << "en" << int(loading) << "" << false << QStringList{} << false << "";
    QTest::newRow("shown week is not the selected one: Confirm off, nothing written")
        << "en" << int(failedLoad) << "" << false << QStringList{} << false << "";
    // 2. Quantities.
    QTest::newRow("French decimal comma is read as a decimal, not as 25")
        << "fr" << int(none) << "2,5" << true << QStringList{"PUT r1 [tea:2.5]", "DELETE r2 van-stock"} << true
        << "";
    // Confirm is enabled here because the quantity is judged only when it is pressed. The dialog
    // then stays open, so the user can correct the field.
    QTest::newRow("English comma is named, neither 0 nor 25")
        << "en" << int(none) << "2,5" << true << QStringList{} << false
        << "Cannot read the quantity of Tea: “2,5”. Nothing was saved.";
    QTest::newRow("a lone separator is named, nothing written")
        << "en" << int(none) << "." << true << QStringList{} << false
        << "Cannot read the quantity of Tea: “.”. Nothing was saved.";
}

void TestVanStockWrites::dialogFaults() {
    QFETCH(QString, language);
    QFETCH(int, condition);
    QFETCH(QString, typed);
    QFETCH(bool, confirmEnabled);
    QFETCH(QStringList, writes);
    QFETCH(bool, closed);
    QFETCH(QString, notice);

    installTranslations(QLocale(language));
    if (condition == pastWeek) {
        const PlanningWeek past = previousWeek(m_week);
        m_planning->selectWeek(past);
        QVERIFY(settled());
    }
    const QString ana = QStringLiteral("op1");
    QWidget window;
    window.resize(1100, 800);
    window.show();
    // Declared before the scope, whose task writes through its address, so the scope is destroyed
    // first.
    std::optional<bool> result;
    TaskScope scope;
    scope.start(runDialog(&window, m_planning.get(), m_api.get(), &result));
    // Becomes null when the dialog is deleted, which can happen before the test ends in rows where
    // Confirm closes it.
    QPointer<VanStockDialog> dialog = shownDialog<VanStockDialog>();
    QVERIFY(dialog);
    // No check box means that the operator's row is not on screen yet.
    QVERIFY(QTest::qWaitFor([&] { return dialog->checkBox(ana) != nullptr; }));
    // tickPending ticks later, with replies held. In the other rows the tick has to be complete
    // before a quantity can be typed or the condition set up.
    if (condition != tickPending) {
        dialog->checkBox(ana)->click();
        QVERIFY(QTest::qWaitFor([&] { return dialog->controller()->isTicked(ana); }));
        if (!typed.isEmpty())
            typeInto(dialog->field(ana, QStringLiteral("tea")), typed);
    }

    switch (condition) {
    case tickPending:
        // Held before the click, so the request that ticking makes stays unanswered and the tick
        // half done.
        hold();
        dialog->checkBox(ana)->click();
        QVERIFY(QTest::qWaitFor([&] { return !m_server.held().isEmpty(); }));
        break;
    case confirming:
        hold();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Waits until a write has reached the server, so that Escape and the second Confirm meet a
        // first one really under way.
        QVERIFY(QTest::qWaitFor([&] { return heldWrite(); }));
        // Escape waits for the writes too.
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case loading:
        hold();
        scope.start(m_planning->loadWeekData());
        QVERIFY(QTest::qWaitFor([&] { return m_planning->isLoading(); }));
        break;
    case failedLoad:
        // Next week is selected but cannot be loaded, so the dialog goes on showing this week.
        m_backend.failingWeek = nextWeek(m_week);
        m_planning->nextWeek();
        QVERIFY(settled());
        break;
    default:
        break;
    }
    QCOMPARE(dialog->confirmButton()->isEnabled(), confirmEnabled);

    // Without a condition Confirm is clicked as a user would. In the other rows the button is off
    // and swallows clicks, so the controller is called directly to test its own guard.
    if (condition == none)
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    else
        dialog->controller()->startConfirm([](bool) {});
    // Gives a stray write the time to arrive before the held replies go out.
    QTest::qWait(100);
    releaseAll();
    QVERIFY(settled());
    // A dialog that should stay open offers no event to wait for, so it gets 200 ms in which a
    // wrong close would show.
    if (closed)
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }));
    else
        QTest::qWait(200);

    QCOMPARE(m_backend.writes, writes);
    // A dialog still open counts as false here, the same as one that ended without being
    // confirmed.
    QCOMPARE(result.value_or(false), closed);
    if (notice.isEmpty())
        QCOMPARE(Notices::shownCount(), 0);
    else
        QVERIFY2(Notices::lastText().startsWith(notice), qPrintable(Notices::lastText()));
    if (condition == tickPending) {
        // The tick lands once its request is answered.
        QVERIFY(QTest::qWaitFor([&] { return dialog->controller()->isTicked(ana); }));
        // Confirm comes back once the tick is complete, which shows that the pending tick was what
        // kept it off.
        QVERIFY(dialog->confirmButton()->isEnabled());
    }
    // Ends a dialog that is still open, so that runDialog() finishes while the window and the
    // result still exist.
    if (dialog)
        dialog->skipButton()->click();
    QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }));
}

// What held before this work and must go on holding.
void TestVanStockWrites::soundAlready() {
    // One screen serves all the steps, which build on each other: the 9 typed first is still
    // unsaved when the refused save is tried.
    VanStockScreen screen(services());
    screen.resize(1000, 700);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.body() == VanStockScreen::Body::tabs; }));
    const QString ana = QStringLiteral("op1");
    QLineEdit* tea = screen.page(ana)->field(QStringLiteral("tea"));
    QCOMPARE(tea->text(), QStringLiteral("2.0"));

    // Refresh keeps a field with unsaved edits.
    typeInto(tea, QStringLiteral("9"));
    // The server moves to 5 as in the Refresh row of the table, but this field was edited, so the
    // typed 9 has to win.
    m_backend.route(QStringLiteral("r1"))->stock = {{"tea", 5.0}};
    screen.findChild<QToolButton*>(QStringLiteral("refreshButton"))->click();
    QVERIFY(settled());
    QVERIFY(QTest::qWaitFor([&] { return screen.body() == VanStockScreen::Body::tabs; }));
    QCOMPARE(screen.page(ana)->field(QStringLiteral("tea"))->text(), QStringLiteral("9"));

    // A refused save tells the error, never "Stock saved".
    m_backend.refuseWrites = true;
    QTest::mouseClick(screen.page(ana)->findChild<QPushButton*>(QStringLiteral("saveStockButton")),
                      Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }));
    QVERIFY2(Notices::lastText().startsWith(QStringLiteral("Error: ")), qPrintable(Notices::lastText()));
    // The single write carries 9, so Save read the edited field and not the server's 5, and the
    // refusal was not followed by another try.
    QCOMPARE(m_backend.writes, QStringList{"PUT r1 [tea:9]"});
}

QTEST_MAIN(TestVanStockWrites)
#include "test_van_stock_writes.moc"
