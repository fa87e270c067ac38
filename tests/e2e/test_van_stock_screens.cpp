// The van stock screen and dialog against the reference server with its demo
// weeks: quantities typed for two operators are saved and come back after a
// week change; Keep W-1 stock empties the route and turns the tab's icon into
// the skip sign; Copy W-1 from an empty previous stock shows the controller's
// French message; a past week is read only; a stock saved elsewhere comes in
// on Refresh and a French decimal comma is saved as typed; the dialog saves
// an empty stock for a ticked operator with nothing typed, clears an
// unticked one, and refills a re-ticked one from the previous week. The
// loading sheets are written as a PDF and painted as an image. Both views
// are also saved as pictures in English and French, light and dark.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "domain/status/load_state.h"
#include "domain/van_stock/van_stock_controller.h"
#include "domain/van_stock/van_stock_dialog_controller.h"
#include "domain/van_stock/van_stock_texts.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/app/planning_controller_access.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/van_stock/picklist_renderer.h"
#include "ui/van_stock/van_stock_dialog.h"
#include "ui/van_stock/van_stock_operator_page.h"
#include "ui/van_stock/van_stock_screen.h"
#include "ui/widgets/notices.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Waits until the planning data and the screen's own state have both stopped loading; checking one
// of them alone could return while the other still works. Gives false after 20 seconds, so callers
// wrap it in QVERIFY.
bool settled(VanStockScreen* screen) {
    return QTest::qWaitFor(
        [&] {
            return !screen->controller()->planning()->isLoading() &&
                   !screen->controller()->loadState()->showsProgress();
        },
        20000);
}

// The operators of the shown week that have a route, in order.
QList<Operator> withRoutes(const PlanningState& state) {
    // Tests pick operators by position in this list, for example `[0]` or `[2]`. It is shorter
    // than the list of tabs when an operator has no route, so its positions must not be used as
    // tab numbers.
    QList<Operator> out;
    for (const Operator& op : state.operators())
        if (state.getRouteForOperator(op.employeeId))
            out.append(op);
    return out;
}

// Finds the tab by the operator's id, since a tab exists for operators without a route too. An
// unknown id leaves the current tab as it is.
void showTab(VanStockScreen* screen, const QString& operatorId) {
    for (int i = 0; i < screen->tabs()->count(); ++i)
        if (qobject_cast<VanStockOperatorPage*>(screen->tabs()->widget(i))->operatorId() == operatorId)
            screen->tabs()->setCurrentIndex(i);
}

// Sends key presses instead of setting the text, because setText() bypasses the field's validator
// and emits no textEdited signal. The old content is removed first, so input that is refused
// leaves the field empty.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The first item the operator's form shows.
QString firstItem(VanStockScreen* screen, const QString& operatorId, int index = 0) {
    // Gathers the ids in the order the groups show them and leaves out deleted items. `index`
    // picks one of them, and value() gives an empty id when there are too few, which the first
    // test checks for.
    QList<QString> ids;
    for (const StockGroup& group : screen->controller()->groups(operatorId))
        for (const Item& item : group.items)
            if (!item.isDeleted())
                ids.append(item.itemId);
    return ids.value(index);
}

// The widgets Tab reaches after `from`, in order, up to `count` of them.
QList<QWidget*> tabChain(QWidget* from, int count) {
    // The focus chain is a ring, so the walk stops when it is back at `from` or has enough
    // widgets. Widgets that are disabled, hidden or not reachable by Tab are passed over, as the
    // Tab key does; isVisibleTo() also leaves out those inside a hidden parent.
    QList<QWidget*> out;
    for (QWidget* w = from->nextInFocusChain(); w != from && out.size() < count; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window()))
            out.append(w);
    return out;
}

QByteArray stockBody(const QList<VanStockItem>& stock) {
    return vanStockJsonBytes(stock);
}

// `result` stays empty while the dialog is open and receives its answer when it closes: true after
// confirming, false after skipping. The variable it points to must outlive the coroutine.
QCoro::Task<> runDialog(QWidget* parent, RoutePlanningController* planning, ApiService* api,
                        std::optional<bool>* result) {
    result->emplace(co_await VanStockDialog::show(parent, planning, api));
}

} // namespace

// The tests share one server and build on each other, and QtTest runs them in the order they are
// declared. The second test, for example, expects the stock the first one saved, so moving or
// dropping a test can break a later one.
class TestVanStockScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void stockIsKeptAcrossWeeks();
    void keepPreviousTurnsTheIconToSkip();
    void copyFromAnEmptyPreviousStock();
    void pastWeekIsReadOnly();
    void savedAsTyped_data();
    void savedAsTyped();
    void dialogTicksSavesAndClears();
    void picklistPdf();
    void screenshots_data();
    void screenshots();

private:
    VanStockScreen* openScreen(PanePage& page);
    QString previousRouteId(const QString& operatorId) const;

    std::unique_ptr<Sandbox> m_demo;
    // Set from what the registry returns in initTestCase and never deleted here.
    ApiService* m_api = nullptr;
    QTemporaryDir m_dir;
};

void TestVanStockScreens::initTestCase() {
    isolateTestEnvironment("test_van_stock_screens");
    // Most checks compare English texts, so the language is fixed first. Tests that switch it
    // install English again at their end.
    installTranslations(QLocale(QStringLiteral("en")));
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY(m_demo->started());
    m_api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_van_stock_screens"))), true);
    // Address and key both come from the sandbox, so the requests of this service reach the test
    // server and are accepted there.
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(m_api->setApiKey(QString::fromUtf8(m_demo->key)));
}

void TestVanStockScreens::cleanupTestCase() {
    // The services go first, while the server they talk to is still running.
    ServiceRegistry::instance().clear();
    m_demo.reset();
}

// Shows the page at a fixed size and waits for its data to load. The result is null when the page
// holds another kind of pane, which the first test checks.
VanStockScreen* TestVanStockScreens::openScreen(PanePage& page) {
    page.resize(1200, 800);
    page.show();
    auto* screen = qobject_cast<VanStockScreen*>(page.pane());
    if (screen)
        settled(screen);
    return screen;
}

QString TestVanStockScreens::previousRouteId(const QString& operatorId) const {
    // Counts from today's week and not from the week selected on a screen, so it does not matter
    // where a test has navigated to.
    const PlanningWeek week = previousWeek(currentWeek());
    const RawReply reply =
        m_demo->api("GET", QStringLiteral("/admin/routes/by-week/%1/%2").arg(week.year).arg(week.weekNumber));
    // The route is found by its operator. An operator without a route that week gives an empty id,
    // which must not be put into a path.
    for (const QJsonValue& route : QJsonDocument::fromJson(reply.body).array())
        if (route[QStringLiteral("employee_id")].toString() == operatorId)
            return route[QStringLiteral("route_id")].toString();
    return {};
}

// Saves 7 for the first operator and 8 for the second, leaves the week and comes back. The fields
// must then show the saved numbers, and the field that was given letters must be empty.
void TestVanStockScreens::stockIsKeptAcrossWeeks() {
    PanePage page(QStringLiteral("/planning/van-stock"));
    VanStockScreen* screen = openScreen(page);
    QVERIFY(screen);
    QCOMPARE(screen->body(), VanStockScreen::Body::tabs);
    RoutePlanningController* planning = screen->controller()->planning();
    const QList<Operator> operators = withRoutes(*planning->state());
    QVERIFY(operators.size() >= 2);
    // There is a tab for each operator of the week, with or without a route, so the count is
    // compared with the full list and not with `operators`.
    QCOMPARE(screen->tabs()->count(), planning->state()->operators().size());

    // Tab walks the quantity fields in reading order, group after group.
    {
        const QString id = operators[0].employeeId;
        showTab(screen, id);
        QList<QWidget*> fields;
        for (const StockGroup& group : screen->controller()->groups(id))
            for (const Item& item : group.items)
                fields.append(screen->page(id)->field(item.itemId));
        QVERIFY(fields.size() >= 3);
        // Starting from the first field, the next n - 1 stops must be exactly the other fields.
        // With three fields the chain has to give the second and the third with no other widget
        // between them.
        QCOMPARE(tabChain(fields[0], int(fields.size()) - 1), fields.mid(1));
    }

    // Remembers which item was typed for which operator, for the check after the week change.
    QHash<QString, QString> typedItem;
    for (int i = 0; i < 2; ++i) {
        const QString id = operators[i].employeeId;
        showTab(screen, id);
        const QString item = firstItem(screen, id);
        const QString junk = firstItem(screen, id, 1);
        QVERIFY(!item.isEmpty() && !junk.isEmpty());
        typeInto(screen->page(id)->field(item), QString::number(7 + i));
        // Letters never get into a quantity field: emptied, the item is not saved.
        typeInto(screen->page(id)->field(junk), QStringLiteral("abc"));
        QCOMPARE(screen->page(id)->field(junk)->text(), QString());
        // Cleared before the click, so the notice that is waited for belongs to this save and not
        // to an earlier one.
        Notices::resetRecord();
        QTest::mouseClick(screen->page(id)->findChild<QPushButton*>(QStringLiteral("saveStockButton")),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 20000));
        QCOMPARE(Notices::lastText(), QStringLiteral("Stock saved"));
        QVERIFY(settled(screen));
        // Read from the state again after the save has settled, and copied, so the loop below does
        // not run over a member of a temporary.
        const RouteModel route = *planning->state()->getRouteForOperator(id);
        bool found = false;
        for (const VanStockItem& line : route.vanStock) {
            // An emptied field must leave no line at all, not a line with quantity 0.
            QVERIFY(line.itemId != junk);
            if (line.itemId == item) {
                QCOMPARE(line.loadedQuantity, double(7 + i));
                found = true;
            }
        }
        QVERIFY(found);
        typedItem.insert(id, item);
    }

    // Away to the next week and back. Back by the week picker, not the
    // arrow: in a week 53 the arrow steps back onto week 52.
    const PlanningWeek current = currentWeek();
    planning->nextWeek();
    QVERIFY(settled(screen));
    planning->selectWeek(current);
    QVERIFY(settled(screen));
    QCOMPARE(planning->selectedWeek(), current);
    for (int i = 0; i < 2; ++i) {
        const QString id = operators[i].employeeId;
        showTab(screen, id);
        // The number was typed as `7` and comes back as `7.0`. The added decimal shows that the
        // field was filled from the stored stock and does not just still hold the typed text.
        QCOMPARE(screen->page(id)->field(typedItem[id])->text(),
                 QString::number(7 + i) + QStringLiteral(".0"));
        QCOMPARE(screen->page(id)->field(firstItem(screen, id, 1))->text(), QString());
    }
}

// Starts from the stock that stockIsKeptAcrossWeeks saved for the same operator. After the click
// the route's stock, the unsaved edits and the tab's icon must all have changed.
void TestVanStockScreens::keepPreviousTurnsTheIconToSkip() {
    PanePage page(QStringLiteral("/planning/van-stock"));
    VanStockScreen* screen = openScreen(page);
    const QString id = withRoutes(*screen->controller()->planning()->state())[0].employeeId;
    showTab(screen, id);
    auto* icon = screen->tabs()->tabBar()->findChild<QLabel*>(QStringLiteral("statusIcon_") + id);
    QCOMPARE(icon->toolTip(), QStringLiteral("Stock configured"));
    // Leaves an edit that is not saved, so that the check of the buffers below has something to
    // find if Keep fails to drop it.
    typeInto(screen->page(id)->field(firstItem(screen, id, 2)), QStringLiteral("4"));
    Notices::resetRecord();
    QTest::mouseClick(screen->page(id)->findChild<QPushButton*>(QStringLiteral("keepPreviousButton")),
                      Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 20000));
    QCOMPARE(Notices::lastText(), QStringLiteral("Keep previous stock"));
    QVERIFY(settled(screen));
    // Keeping the previous stock is stored as an empty stock on this week's route; the quantities
    // of last week are not copied into it.
    QVERIFY(screen->controller()->planning()->state()->getRouteForOperator(id)->vanStock.isEmpty());
    QVERIFY(screen->controller()->buffers().edits(id).isEmpty());
    // Looked up by name again, so the check does not depend on the earlier label having survived
    // the reload.
    icon = screen->tabs()->tabBar()->findChild<QLabel*>(QStringLiteral("statusIcon_") + id);
    QCOMPARE(icon->property("status").toString(), QStringLiteral("skip_next"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Keep previous stock"));
    QVERIFY(!screen->page(id)->findChild<QLabel*>(QStringLiteral("keepPreviousNote"))->isHidden());
}

void TestVanStockScreens::copyFromAnEmptyPreviousStock() {
    PanePage page(QStringLiteral("/planning/van-stock"));
    VanStockScreen* screen = openScreen(page);
    RoutePlanningController* planning = screen->controller()->planning();
    const QString id = withRoutes(*planning->state())[1].employeeId;
    const QString previous = previousRouteId(id);
    QVERIFY(!previous.isEmpty());
    // Empties last week's stock directly on the server, so the copy finds a route but no lines on
    // it. It stays empty for the tests that follow.
    QCOMPARE(m_demo->api("PUT", QStringLiteral("/admin/routes/%1/van-stock").arg(previous), "[]").status,
             200);
    // Kept as a copy, to show that the failed copy leaves this week's stock as it was.
    const QList<VanStockItem> before = planning->state()->getRouteForOperator(id)->vanStock;

    showTab(screen, id);
    QTest::mouseClick(screen->page(id)->findChild<QPushButton*>(QStringLiteral("copyPreviousButton")),
                      Qt::LeftButton);
    // The failure replaces the tabs with the error view, so the test waits for that body instead
    // of using settled().
    QVERIFY(QTest::qWaitFor([&] { return screen->body() == VanStockScreen::Body::error; }, 20000));
    // The run is in English, and so is the `Error:` prefix, but the controller's own message is
    // expected in French whatever the language.
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("planningErrorText"))->text(),
             QStringLiteral("Error: Aucun stock van trouvé pour la semaine précédente"));
    QCOMPARE(planning->state()->getRouteForOperator(id)->vanStock, before);
    // Retry reloads the week and brings the tabs back.
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("retryButton")), Qt::LeftButton);
    QVERIFY(settled(screen));
    QCOMPARE(screen->body(), VanStockScreen::Body::tabs);
}

void TestVanStockScreens::pastWeekIsReadOnly() {
    PanePage page(QStringLiteral("/planning/van-stock"));
    VanStockScreen* screen = openScreen(page);
    RoutePlanningController* planning = screen->controller()->planning();
    planning->previousWeek();
    QVERIFY(settled(screen));
    QVERIFY(planning->state()->isPastWeek());
    // Refers to the state of the past week, so it is taken after loading has finished and is not
    // used once the week changes again.
    const PlanningState& state = *planning->state();
    // Only pages with a route are looked at. Save and Copy must be missing altogether, not just
    // disabled, and a read-only field still shows its quantity.
    for (const Operator& op : withRoutes(state)) {
        VanStockOperatorPage* shown = screen->page(op.employeeId);
        QVERIFY(shown->findChild<QLabel*>(QStringLiteral("readOnlyBadge")));
        QVERIFY(!shown->findChild<QPushButton*>(QStringLiteral("saveStockButton")));
        QVERIFY(!shown->findChild<QPushButton*>(QStringLiteral("copyPreviousButton")));
        for (QLineEdit* field : shown->findChildren<QLineEdit*>())
            QVERIFY(field->isReadOnly());
    }
    // Returns to the week the test started from and checks that it is no longer treated as past.
    planning->nextWeek();
    QVERIFY(settled(screen));
    QVERIFY(!planning->state()->isPastWeek());
}

// Against the reference server: a stock saved elsewhere comes into untouched
// fields on Refresh, so the next Save keeps it; a French decimal comma is
// saved as a decimal.
void TestVanStockScreens::savedAsTyped_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");     // into the first item's field ("" types nothing)
    QTest::addColumn<double>("elsewhere");  // saved for that item by someone else first (0: nothing)
    QTest::addColumn<QString>("fieldText"); // the field before Save
    QTest::addColumn<double>("saved");      // the item's quantity the server holds after Save
    // Nothing is typed. The server is given 6, Refresh must bring it into the field as `6.0`, and
    // Save must send it back unchanged; a field that kept its old content would overwrite the 6.
    QTest::newRow("a stock saved elsewhere comes in on Refresh") << "en" << "" << 6.0 << "6.0" << 6.0;
    // The field keeps the comma as typed, and the server must hold 2.5. A reader that expects a
    // point would fail on `2,5` or take it for another number.
    QTest::newRow("a French decimal comma") << "fr" << "2,5" << 0.0 << "2,5" << 2.5;
}

void TestVanStockScreens::savedAsTyped() {
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(double, elsewhere);
    QFETCH(QString, fieldText);
    QFETCH(double, saved);
    // Installed before the page is built, so its texts and number fields are created in the row's
    // language.
    installTranslations(QLocale(language));
    PanePage page(QStringLiteral("/planning/van-stock"));
    VanStockScreen* screen = openScreen(page);
    RoutePlanningController* planning = screen->controller()->planning();
    const QString id = withRoutes(*planning->state())[0].employeeId;
    showTab(screen, id);
    const QString item = firstItem(screen, id);
    if (elsewhere > 0) {
        const QString routeId = planning->state()->getRouteForOperator(id)->routeId;
        // Goes straight to the server, so the screen knows nothing of it until Refresh. The body
        // replaces the whole stock with this one line.
        QCOMPARE(m_demo->api("PUT", QStringLiteral("/admin/routes/%1/van-stock").arg(routeId),
                             stockBody({{item, elsewhere}}))
                     .status,
                 200);
        QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("refreshButton")), Qt::LeftButton);
        QVERIFY(settled(screen));
    }
    if (!typed.isEmpty())
        typeInto(screen->page(id)->field(item), typed);
    // Checked before Save, to separate what the field shows from what is stored.
    QCOMPARE(screen->page(id)->field(item)->text(), fieldText);
    Notices::resetRecord();
    QTest::mouseClick(screen->page(id)->findChild<QPushButton*>(QStringLiteral("saveStockButton")),
                      Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 20000));
    // Compared through the text function and not with a literal, as the notice is in French in the
    // second row.
    QCOMPARE(Notices::lastText(), VanStockTexts::stockSaved());
    QVERIFY(settled(screen));
    // 0 stands for an item that is missing from the stock. Both rows expect another number, so a
    // missing line fails the comparison.
    double held = 0;
    // Named: a loop over a member of the returned temporary would outlive it.
    const std::optional<RouteModel> route = planning->state()->getRouteForOperator(id);
    QVERIFY(route);
    for (const VanStockItem& line : route->vanStock)
        if (line.itemId == item)
            held = line.loadedQuantity;
    QCOMPARE(held, saved);
    installTranslations(QLocale(QStringLiteral("en")));
}

// Works with two operators: A has nothing stored for last week and B has some. Both get a stock
// for this week first, so finding both empty at the end can only be the work of the dialog.
void TestVanStockScreens::dialogTicksSavesAndClears() {
    RoutePlanningController* planning = planningController();
    QVERIFY(QTest::qWaitFor([&] { return !planning->isLoading() && planning->state(); }, 20000));
    const QList<Operator> operators = withRoutes(*planning->state());
    // A's previous week has no stock (emptied above); B's has some.
    const QString a = operators[1].employeeId;
    // Repeats what copyFromAnEmptyPreviousStock did for the same operator, so this test does not
    // depend on it having run.
    QCOMPARE(
        m_demo->api("PUT", QStringLiteral("/admin/routes/%1/van-stock").arg(previousRouteId(a)), "[]").status,
        200);
    QString b;
    QList<VanStockItem> bPrevious;
    // Takes the first operator other than A whose previous week holds stock; `bPrevious` then has
    // that operator's lines, and its first item is used throughout the test.
    for (const Operator& op : operators) {
        if (op.employeeId == a)
            continue;
        bPrevious = runTask(planning->getPreviousWeekVanStock(op.employeeId));
        if (!bPrevious.isEmpty()) {
            b = op.employeeId;
            break;
        }
    }
    QVERIFY(!b.isEmpty());
    const QString aRoute = planning->state()->getRouteForOperator(a)->routeId;
    const QString bRoute = planning->state()->getRouteForOperator(b)->routeId;
    // Three of one item, for both routes. This week's stock differs in this way from last week's,
    // which is what the dialog is meant to offer.
    const QByteArray someStock = stockBody({{bPrevious[0].itemId, 3.0}});
    QCOMPARE(m_demo->api("PUT", QStringLiteral("/admin/routes/%1/van-stock").arg(aRoute), someStock).status,
             200);
    QCOMPARE(m_demo->api("PUT", QStringLiteral("/admin/routes/%1/van-stock").arg(bRoute), someStock).status,
             200);
    // The two routes were changed on the server behind the controller, so it has to load the week
    // again before the dialog opens.
    runTask(planning->loadWeekData());

    QWidget window;
    window.resize(1100, 800);
    window.show();
    // Declared before `scope`, so it is destroyed after it; the coroutine started there writes
    // into it.
    std::optional<bool> result;
    TaskScope scope;
    // Started without waiting for it. The coroutine ends only when the dialog closes, and the test
    // has to operate the dialog until then.
    scope.start(runDialog(&window, planning, m_api, &result));
    VanStockDialog* dialog = shownDialog<VanStockDialog>();
    QVERIFY(dialog);
    // The check boxes do not exist until the dialog has loaded its operators, so their appearance
    // is the sign that it can be used.
    QVERIFY(QTest::qWaitFor([&] { return dialog->checkBox(a) != nullptr; }, 20000));
    // The window is 1100 by 800, so these bounds show that the dialog limits its own size and does
    // not simply follow its parent.
    QVERIFY(dialog->width() <= 800);
    QVERIFY(dialog->height() <= 640);

    // Ticking fills from the previous week: nothing for A.
    dialog->checkBox(a)->click();
    // A tick first fetches last week's stock, so it counts only once the controller reports it.
    QVERIFY(QTest::qWaitFor([&] { return dialog->controller()->isTicked(a); }, 20000));
    QVERIFY(dialog->checkBox(a)->isChecked());
    // A's route holds 3 of this very item this week. The empty field shows that the dialog fills
    // from the previous week and not from the current one.
    QCOMPARE(dialog->field(a, bPrevious[0].itemId)->text(), QString());

    // B: ticked, typed over, unticked (the fields go), ticked again (refilled).
    const QString item = bPrevious[0].itemId;
    dialog->checkBox(b)->click();
    QVERIFY(QTest::qWaitFor([&] { return dialog->controller()->isTicked(b); }, 20000));
    // Last week's quantity in the usual number format, taken from the same lines that
    // getPreviousWeekVanStock gave.
    QCOMPARE(dialog->field(b, item)->text(), formatQuantity(bPrevious[0].loadedQuantity));
    // Typed key by key: `x` is refused, the first point is kept and the second is refused, so 12,
    // point, 5 and 3 remain and make 12.53.
    typeInto(dialog->field(b, item), QStringLiteral("12x.5.3"));
    // Only digits and one point get through.
    QCOMPARE(dialog->field(b, item)->text(), QStringLiteral("12.53"));
    dialog->checkBox(b)->click();
    QVERIFY(QTest::qWaitFor([&] { return !dialog->controller()->isTicked(b); }, 20000));
    // Unticking removes the fields themselves, so the lookup gives null and not an empty field.
    QVERIFY(!dialog->field(b, item));
    dialog->checkBox(b)->click();
    QVERIFY(QTest::qWaitFor([&] { return dialog->controller()->isTicked(b); }, 20000));
    // Last week's quantity again: the 12.53 typed before the untick must not come back.
    QCOMPARE(dialog->field(b, item)->text(), formatQuantity(bPrevious[0].loadedQuantity));
    // Unticked for good: B's route is cleared.
    dialog->checkBox(b)->click();
    QVERIFY(QTest::qWaitFor([&] { return !dialog->controller()->isTicked(b); }, 20000));

    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // Confirming saves both routes before the dialog closes, so the result arrives only after
    // those requests are done.
    QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 30000));
    QCOMPARE(*result, true);
    // Both routes held 3 before the dialog. A is empty because it was ticked with nothing typed, B
    // because it was left unticked.
    QVERIFY(planning->state()->getRouteForOperator(a)->vanStock.isEmpty());
    QVERIFY(planning->state()->getRouteForOperator(b)->vanStock.isEmpty());
}

void TestVanStockScreens::picklistPdf() {
    PanePage page(QStringLiteral("/planning/van-stock"));
    VanStockScreen* screen = openScreen(page);
    RoutePlanningController* planning = screen->controller()->planning();
    const QList<Operator> operators = withRoutes(*planning->state());
    const QString path = m_dir.filePath(QStringLiteral("picklist.pdf"));
    // Writes the sheets of the whole week into one file, while the picture further down is made
    // from the sheet of a single operator.
    QVERIFY(screen->savePicklistPdf(path, true));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    // One page per operator with a route, at least.
    const qsizetype pages =
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    // The file was read as Latin-1, which maps each byte to one character and so allows a text
    // search in binary data. `[^s]` keeps `/Pages`, the node that lists the pages, out of the
    // count. An operator's sheet may run over several pages, hence at least and not exactly.
    QVERIFY2(pages >= operators.size(), qPrintable(QString::number(pages)));

    // The first sheet painted as a picture, to look at.
    showTab(screen, operators[2].employeeId);
    const PicklistDocument document = screen->controller()->picklist(operators[2].employeeId);
    // The sheet must fit on one page, so that page 0 painted below is the whole of it.
    QCOMPARE(document.pages.size(), 1);
    const QImage image = PicklistRenderer::renderPage(document, 0, QSize(794, 1123));
    // Looks at every fourth pixel in both directions, 199 columns by 281 rows or 55919 samples.
    // More than 50 dark ones are enough to tell a painted sheet from a blank one.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    QVERIFY(dark > 50);
    QVERIFY(image.save(screenshotPath(QStringLiteral("van_stock_picklist"))));
}

void TestVanStockScreens::screenshots_data() {
    // The rows must supply the columns `language` and `dark`, which the test fetches.
    addLookRows();
}

void TestVanStockScreens::screenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    applyLook(language, dark);
    // The row's tag goes into both file names, so one look does not overwrite the pictures of
    // another.
    const QString suffix = QString::fromLatin1(QTest::currentDataTag());
    {
        // One operator with last week's stock, the others keeping theirs.
        RoutePlanningController* planning = planningController();
        // No page is open yet, so the controller is asked directly and must have its week loaded
        // before a route can be read from it.
        QVERIFY(QTest::qWaitFor([&] { return !planning->isLoading() && planning->state(); }, 20000));
        // Takes the third operator with a route, so the demo data has to contain at least three.
        // The same position is used for the tab and the dialog below.
        const Operator shown = withRoutes(*planning->state())[2];
        const QList<VanStockItem> stock = runTask(planning->getPreviousWeekVanStock(shown.employeeId));
        runTask(
            planning->saveVanStock(planning->state()->getRouteForOperator(shown.employeeId)->routeId, stock));
    }
    PanePage page(QStringLiteral("/planning/van-stock"));
    VanStockScreen* screen = openScreen(page);
    // Waits until the window system shows the page, so that it has its final layout when it is
    // grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QList<Operator> operators = withRoutes(*screen->controller()->planning()->state());
    showTab(screen, operators[2].employeeId);
    // Lets the events raised by the tab change run first, so the picture shows the new tab laid
    // out.
    QCoreApplication::processEvents();
    QVERIFY(page.grab().save(screenshotPath(QStringLiteral("van_stock_") + suffix)));

    std::optional<bool> result;
    TaskScope scope;
    scope.start(runDialog(&page, screen->controller()->planning(), m_api, &result));
    VanStockDialog* dialog = shownDialog<VanStockDialog>();
    // As in the dialog test, the boxes come after loading; a click before that would have no box
    // to land on.
    QVERIFY(QTest::qWaitFor([&] { return dialog->checkBox(operators[2].employeeId) != nullptr; }, 20000));
    dialog->checkBox(operators[2].employeeId)->click();
    QVERIFY(QTest::qWaitFor([&] { return dialog->controller()->isTicked(operators[2].employeeId); }, 20000));
    QTest::qWait(400); // the form unfolds
    QVERIFY(dialog->grab().save(screenshotPath(QStringLiteral("van_stock_dialog_") + suffix)));
    // Skip closes the dialog with false and ends the coroutine, which must happen before `page`,
    // its parent, is destroyed.
    QTest::mouseClick(dialog->skipButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    QCOMPARE(*result, false);
    installTranslations(QLocale(QStringLiteral("en")));
}

QTEST_MAIN(TestVanStockScreens)
#include "test_van_stock_screens.moc"
