// The five catalogue panes against a loopback server: the behaviour they
// share runs as one table over the panes, then each pane's own rules.
#include "scripted_questions.h"
#include "deferred_http_server.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/configuration/items_controller.h"
#include "domain/configuration/machine_types_controller.h"
#include "domain/configuration/zones_controller.h"
#include "domain/l10n/translations.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/configuration/catalogue_list_view.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/configuration/machine_type_item_list.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// Each pane is one row of this table, and a row plays two parts: answer() serves its lists as the
// loopback server, and commonRules() reads its texts as the expected results. A new pane needs a
// row here, and its records must include the identifiers "a" and "b" that the shared test clicks.
struct PaneCase {
    QString route;
    // Paths are compared whole: a create is expected at exactly this path, an update or a delete
    // at this path plus the identifier, such as /api/admin/zones/a.
    QString listPath;                   // the collection the pane writes to
    // A path without an entry is answered with an empty array, so a pane that asks for one more
    // list still loads.
    QMap<QString, QByteArray> lists;    // GET path → reply
    // An empty name makes commonRules() skip the check of the filled field; the visit pane uses
    // that because its records have no name.
    QString nameInput;                  // objectName of the field filled on selection ("" none)
    QString selectedText;               // what it shows for record "a"
    // Expects the add form to be open already, and looks its fields up by object name under the
    // widget it is given. After it has run, a press of the primary button must lead to a POST.
    std::function<void(QWidget*)> fill; // makes the add form valid
    QString invalidNotice;
    QString createdNotice;
    QString updatedNotice;
    QString deletedNotice;
    QString deleteMessage; // for record "a"
};

QByteArray json(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Types through key events, so the field reacts as it does to a user. The field is cleared first,
// or "1e3" typed after "1,5" would read "1,51e3". When the field is missing, QVERIFY2 marks the
// test as failed but returns from this helper only, and the calling test goes on.
void type(QWidget* root, const QString& name, const QString& text) {
    auto* edit = root->findChild<QLineEdit*>(name);
    QVERIFY2(edit, qPrintable(name));
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The five catalogue lists all hold records "a" and "b", which lets commonRules() use the same
// identifiers for every pane. The third category carries deleted_at, so that each pane that loads
// categories also meets a deleted one.
const QJsonArray kCategories = {
    QJsonObject{{"category_id", "a"}, {"category_name", "Coffees"}, {"category_icon", "C"}},
    QJsonObject{{"category_id", "b"}, {"category_name", "Teas"}, {"category_icon", "T"}},
    QJsonObject{{"category_id", "gone"},
                {"category_name", "Old"},
                {"category_icon", "O"},
                {"deleted_at", "2026-01-01"}},
};
// One item in each live category: itemsFilterOfAGoneCategory() needs "b" to have an item to narrow
// the list to, and machineTypeToggle() expects Milk to be the one item of Coffees, hence its
// "(1/1)".
const QJsonArray kItems = {
    QJsonObject{
        {"item_id", "a"}, {"name", "Milk"}, {"category_id", "a"}, {"unit", "kg"}, {"conversion_factor", 2}},
    QJsonObject{
        {"item_id", "b"}, {"name", "Sugar"}, {"category_id", "b"}, {"unit", "g"}, {"conversion_factor", 500}},
};
// The second type has no item_ids at all, which must read as an empty list: its card is expected
// to say "0 item".
const QJsonArray kMachineTypes = {
    QJsonObject{{"machine_type_id", "a"}, {"name", "Krea"}, {"item_ids", QJsonArray{"a"}}},
    QJsonObject{{"machine_type_id", "b"}, {"name", "Godrej"}},
};
// Record "a" asks for two days a week and has two days, 0 and 3, so commonRules() can save it
// unchanged and have the update accepted.
const QJsonArray kVisits = {
    QJsonObject{{"visit_id", "a"},
                {"type", "timesPerWeek"},
                {"times_per_week", 2},
                {"selected_days", QJsonArray{0, 3}}},
    QJsonObject{{"visit_id", "b"}, {"type", "twiceDaily"}, {"selected_days", QJsonArray{1}}},
};
const QJsonArray kZones = {
    QJsonObject{{"zone_id", "a"}, {"name", "North"}},
    QJsonObject{{"zone_id", "b"}, {"name", "South"}},
};
// Zone "a" has two clients and zone "b" one, which gives both the plural and the singular texts.
// "bravo" is sent before "Alpha", so an Alpha at the head of the zone's clients shows that the
// controller sorted them.
const QJsonArray kClients = {
    QJsonObject{{"client_id", "c1"},
                {"name", "bravo"},
                {"address", "1 Road"},
                {"zone_id", "a"},
                {"machine_count", 1}},
    QJsonObject{{"client_id", "c2"}, {"name", "Alpha"}, {"address", "2 Road"}, {"zone_id", "a"}},
    QJsonObject{{"client_id", "c3"}, {"name", "Solo"}, {"address", "3 Road"}, {"zone_id", "b"}},
};

// The order of the rows matters: the tests of single panes take theirs by position, 0 for
// categories, 1 for items, 2 for machine types, 3 for visits and 4 for zones. Add a new pane at
// the end.
QList<PaneCase> paneCases() {
    // Every pane gets all the lists, since some show more than their own: items are grouped under
    // categories, and zones count their clients.
    const QMap<QString, QByteArray> all = {
        {"/api/admin/categories", json(kCategories)},
        {"/api/admin/items", json(kItems)},
        {"/api/admin/machine-types", json(kMachineTypes)},
        {"/api/admin/visits", json(kVisits)},
        {"/api/admin/zones", json(kZones)},
        {"/api/admin/clients", json(kClients)},
    };
    return {
        {"/categories", "/api/admin/categories", all, "nameInput", "Coffees",
         [](QWidget* pane) {
             type(pane, "nameInput", "Herbal");
             type(pane, "iconInput", "H");
         },
         "All fields are required", "Category created", "Category updated", "Category deleted",
         "Are you sure you want to delete the category \"Coffees\"?"},
        {"/items", "/api/admin/items", all, "nameInput", "Milk",
         [](QWidget* pane) {
             type(pane, "nameInput", "Cocoa");
             auto* box = pane->findChild<QComboBox*>("categoryInput");
             box->setCurrentIndex(0);
             // QComboBox emits activated() for a choice made by the user and not for
             // setCurrentIndex(), so the signal is sent by hand to let the form take the category.
             Q_EMIT box->activated(0);
             type(pane, "unitInput", "kg");
         },
         "All fields are required", "Item created", "Item updated", "Item deleted",
         "Are you sure you want to delete the item \"Milk\"?"},
        {"/machine-types", "/api/admin/machine-types", all, "nameInput", "Krea",
         [](QWidget* pane) { type(pane, "nameInput", "Bianchi"); }, "Name is required",
         "Machine type created", "Machine type updated", "Machine type deleted",
         "Are you sure you want to delete the type \"Krea\"?"},
        {"/visit-definitions", "/api/admin/visits", all, "", "",
         [](QWidget* pane) {
             // Three days, to match the "exactly 3 day(s)" rule that the empty form is refused
             // with.
             for (int day : {4, 0, 2})
                 pane->findChild<QCheckBox*>(QStringLiteral("day%1").arg(day))->click();
         },
         "Please select exactly 3 day(s)", "Visit frequency created", "Visit frequency updated",
         "Visit frequency deleted", "Are you sure you want to delete this visit definition?"},
        {"/zones", "/api/admin/zones", all, "renameInput", "North",
         [](QWidget* pane) { type(pane, "nameInput", "East"); }, "Name is required", "Zone created",
         "Zone updated", "Zone deleted", "Are you sure you want to delete the zone \"North\"?"},
    };
}

// Answers the lists, and every write with success unless told to fail.
FakeResponse answer(const PaneCase& pane, const RecordedRequest& request, bool failWrites) {
    // Nothing written is stored: a list reads the same before and after a create, an update or a
    // delete. That is why record "a" can still be clicked after its deletion, and why the tests
    // look at the requests sent and not at changed cards. Reads succeed even when writes are told
    // to fail.
    if (request.method == "GET")
        return FakeResponse(200, pane.lists.value(QString::fromUtf8(request.path), "[]"));
    if (failWrites)
        return FakeResponse(500, R"({"error":"boom"})");
    // A create is answered with what was sent, as a server returning the new record would. A POST
    // without a body gets an empty object, so the reply is still valid JSON.
    if (request.method == "POST")
        return FakeResponse(201, request.body.isEmpty() ? QByteArray("{}") : request.body);
    return FakeResponse(200, "{}");
}

// An empty path counts the method on any path. Otherwise the whole path must match, so a count for
// /api/admin/items leaves out /api/admin/items/a.
int countRequests(const QList<RecordedRequest>& requests, const QByteArray& method,
                  const QString& path = {}) {
    int count = 0;
    for (const RecordedRequest& request : requests) {
        if (request.method == method && (path.isEmpty() || QString::fromUtf8(request.path) == path))
            ++count;
    }
    return count;
}

// Searches from the newest request back. Without a match the result is empty, which parses to an
// empty object, so the comparisons that follow fail instead of crashing.
QByteArray lastBody(const QList<RecordedRequest>& requests, const QByteArray& method) {
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->method == method)
            return it->body;
    }
    return {};
}

} // namespace

// Lets a whole PaneCase travel through addColumn() and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(PaneCase)

class TestCataloguePanes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row, not just around each function, so
    // every pane in commonRules() starts with a new server, an empty request log and no recorded
    // notices.
    void init();
    void cleanup();
    void commonRules_data();
    void commonRules();
    void resultAfterCloseDropped_data();
    void resultAfterCloseDropped();
    void categoriesSortByCodeUnit();
    void itemsGroupsAndFactor();
    void itemsFilterOfAGoneCategory();
    void visitIdentifiers_data();
    void visitIdentifiers();
    void machineTypeToggle();
    void zonePanelAndWarning();
    void screenshots_data();
    void screenshots();

private:
    // What open() hands to a test. The page owns the widgets, and the raw pointers are reached
    // through it: once the page is reset they must not be used.
    struct Open {
        std::unique_ptr<PanePage> page;
        CataloguePane* pane = nullptr;
        CataloguePaneController* controller = nullptr;
        CatalogueListView* list = nullptr;
    };
    Open open(const QString& route);
    void clickCard(CatalogueListView* list, const QString& id);
    void clickDelete(CatalogueListView* list, const QString& id);
    void waitLoaded(const Open& open);
    QPushButton* primary(QWidget* root);

    std::unique_ptr<FakeHttpServer> m_server;
    // Handed to the ServiceRegistry in init() and not deleted by this class.
    ApiService* m_api = nullptr;
    // The server's handler reads this at every request, so it must be set before open(), which
    // starts the loading. Changing its lists later changes the answer to the next reload, as
    // itemsFilterOfAGoneCategory() does.
    PaneCase m_case;
    bool m_failWrites = false;
};

void TestCataloguePanes::initTestCase() {
    isolateTestEnvironment("test_catalogue_panes");
    qRegisterMetaType<PaneCase>();
}

void TestCataloguePanes::init() {
    // The expected texts are English. Setting the language before every row also covers a test
    // that stopped while French was installed.
    installTranslations(QLocale(QStringLiteral("en")));
    m_server = std::make_unique<FakeHttpServer>();
    m_failWrites = false;
    // The handler captures the test object and not a copy of the case, so m_case and m_failWrites
    // can change while a page is open.
    m_server->setHandler(
        [this](const RecordedRequest& request) { return answer(m_case, request, m_failWrites); });
    m_api = new ApiService(SecureStore(QStringLiteral("tavo_plin_test_catalogue")));
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server->baseUrl("/api")}})));
    ServiceRegistry::instance().put(m_api, true);
    // Notices and scripted questions are kept outside the test object and would carry over.
    // commonRules() counts on this: it expects exactly one question asked after its first delete.
    Notices::resetRecord();
    scriptedQuestions().clear();
}

void TestCataloguePanes::cleanup() {
    // The registry is emptied before the server goes, so nothing can look up an API service whose
    // server is gone.
    ServiceRegistry::instance().clear();
    m_server.reset();
}

// Builds the page for a route and finds the pane inside it. The route must belong to a catalogue
// pane, as the pane found is used without a check. Loading is not finished on return: call
// waitLoaded() before touching cards.
TestCataloguePanes::Open TestCataloguePanes::open(const QString& route) {
    Open result;
    result.page = std::make_unique<PanePage>(route);
    // A fixed size, shown before any click: cards are clicked by their coordinates in the list,
    // which depend on the layout.
    result.page->resize(1200, 760);
    result.page->show();
    result.pane = result.page->pane()->findChild<CataloguePane*>();
    result.controller = result.pane->controller();
    result.list = result.pane->listView();
    return result;
}

// Runs the event loop until the pane shows its content. It returns at once when content is already
// on screen, so after a write it does not prove that a reload took place; commonRules() counts the
// GET requests for that.
void TestCataloguePanes::waitLoaded(const Open& open) {
    QTRY_COMPARE(open.pane->statusPane()->body(), StatusPane::Body::content);
}

// Cards are areas of the list and not widgets, so the click goes to the viewport at the place the
// list reports. It lands 30 px right of and 12 px below the card's corner, away from the area that
// clickDelete() aims at.
void TestCataloguePanes::clickCard(CatalogueListView* list, const QString& id) {
    const QRect rect = list->cardRect(id);
    QVERIFY2(!rect.isNull(), qPrintable(id));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(30, 12));
}

void TestCataloguePanes::clickDelete(CatalogueListView* list, const QString& id) {
    const QRect rect = list->deleteRect(id);
    QVERIFY2(!rect.isNull(), qPrintable(id));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// More than one form can have a button of this name, so the first one that is not hidden within
// the root is taken. The result is null when no form is open, and the callers use it without a
// check: open a form first.
QPushButton* TestCataloguePanes::primary(QWidget* root) {
    for (QPushButton* button : root->findChildren<QPushButton*>(QStringLiteral("formPrimary"))) {
        if (button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

void TestCataloguePanes::commonRules_data() {
    QTest::addColumn<PaneCase>("pane");
    for (const PaneCase& pane : paneCases())
        QTest::newRow(qPrintable(pane.route)) << pane;
}

// Select, tap again, add, cancel, validation, create, update, delete (no
// and yes) and a refused write, in the order a user meets them.
void TestCataloguePanes::commonRules() {
    QFETCH(PaneCase, pane);
    m_case = pane;
    Open o = open(pane.route);
    QWidget* root = o.page.get();
    waitLoaded(o);
    auto* badge = root->findChild<QLabel*>(QStringLiteral("countBadge"));
    QVERIFY(badge->isVisible());

    // Selecting opens the edit form filled from the record.
    clickCard(o.list, "a");
    QCOMPARE(o.controller->selectedId(), std::optional<QString>("a"));
    QVERIFY(o.controller->isFormOpen());
    QCOMPARE(primary(root)->text(), QStringLiteral("Update"));
    if (!pane.nameInput.isEmpty())
        QCOMPARE(root->findChild<QLineEdit*>(pane.nameInput)->text(), pane.selectedText);
    // Tapping it again closes the form.
    clickCard(o.list, "a");
    QVERIFY(!o.controller->selectedId());
    QVERIFY(!o.controller->isFormOpen());

    // Add, then Cancel.
    root->findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    QVERIFY(o.controller->isAdding());
    QCOMPARE(primary(root)->text(), QStringLiteral("Create"));
    root->findChild<QPushButton*>(QStringLiteral("formCancel"), Qt::FindChildrenRecursively);
    // Hidden forms may hold a cancel button too, so the visible one is looked for. The loop stops
    // right after the click, as that click changes which forms are shown.
    for (QPushButton* cancel : root->findChildren<QPushButton*>(QStringLiteral("formCancel"))) {
        if (cancel->isVisibleTo(root)) {
            cancel->click();
            break;
        }
    }
    QVERIFY(!o.controller->isFormOpen());

    // An empty add form is refused with the pane's notice, and nothing is sent.
    root->findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    primary(root)->click();
    QTRY_COMPARE(Notices::lastText(), pane.invalidNotice);
    QCOMPARE(countRequests(m_server->requests(), "POST"), 0);

    // A valid one is created; the form closes and the list reloads.
    const int getsBefore = countRequests(m_server->requests(), "GET");
    pane.fill(root);
    primary(root)->click();
    QTRY_COMPARE(Notices::lastText(), pane.createdNotice);
    QCOMPARE(countRequests(m_server->requests(), "POST", pane.listPath), 1);
    QVERIFY(!o.controller->isAdding());
    QTRY_VERIFY(countRequests(m_server->requests(), "GET") > getsBefore);
    waitLoaded(o);

    // Editing sends the update with the record's identifier.
    clickCard(o.list, "a");
    // Nothing is edited: the form filled from record "a" must be valid as it stands and go out as
    // a PUT to the record's own path.
    primary(root)->click();
    QTRY_COMPARE(Notices::lastText(), pane.updatedNotice);
    QCOMPARE(countRequests(m_server->requests(), "PUT", pane.listPath + "/a"), 1);
    waitLoaded(o);

    // Delete answered no sends nothing; yes deletes and reloads.
    scriptedQuestions().answerNext(false);
    clickDelete(o.list, "b");
    QTRY_COMPARE(scriptedQuestions().askedCount(), 1);
    scriptedQuestions().answerNext(true);
    clickDelete(o.list, "a");
    QTRY_COMPARE(Notices::lastText(), pane.deletedNotice);
    QCOMPARE(scriptedQuestions().lastRequest().title, QStringLiteral("Confirm deletion"));
    QCOMPARE(scriptedQuestions().lastRequest().message, pane.deleteMessage);
    QCOMPARE(scriptedQuestions().lastRequest().confirmText, QStringLiteral("Delete"));
    // Counting the refused deletion here, after the accepted one has gone through, gives a wrongly
    // sent request for "b" time to arrive.
    QCOMPARE(countRequests(m_server->requests(), "DELETE", pane.listPath + "/b"), 0);
    QCOMPARE(countRequests(m_server->requests(), "DELETE", pane.listPath + "/a"), 1);
    waitLoaded(o);

    // A refused write shows the error notice and keeps the form as it was.
    m_failWrites = true;
    root->findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    pane.fill(root);
    primary(root)->click();
    QTRY_VERIFY(Notices::lastText().startsWith(QStringLiteral("Error: ApiException: 500 - ")));
    QVERIFY(o.controller->isAdding());
}

void TestCataloguePanes::resultAfterCloseDropped_data() {
    commonRules_data();
}

// A save whose reply comes after the pane was closed shows nothing.
void TestCataloguePanes::resultAfterCloseDropped() {
    QFETCH(PaneCase, pane);
    DeferredHttpServer deferred;
    // Replies are held until release() is called, which lets the test close the page while its
    // save is still waiting.
    deferred.setAutomatic(false);
    deferred.setHandler([pane](const RecordedRequest& request) { return answer(pane, request, false); });
    auto* api = new ApiService(SecureStore(QStringLiteral("tavo_plin_test_catalogue")));
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), deferred.baseUrl("/api")}})));
    // The service from init() points at the ordinary server. It is replaced before open(), so that
    // the pane talks to the one that holds its replies.
    ServiceRegistry::instance().clear();
    ServiceRegistry::instance().put(api, true);

    Open o = open(pane.route);
    const auto gets = [](const RecordedRequest& request) {
        return request.method == "GET";
    };
    // The lists come one after another for some panes: answer until loaded.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Run again at each try: a pane that asks for its second list after the first has
            // arrived gets it on a later round. Just the GET requests are let through here.
            deferred.release(gets);
            return o.pane->statusPane()->body() == StatusPane::Body::content;
        }(),
        5000);
    o.page->findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    pane.fill(o.page.get());
    // Clears anything shown while loading, so the count at the end covers the save alone.
    Notices::resetRecord();
    primary(o.page.get())->click();
    // The save must have reached the server before the page is destroyed, otherwise there would be
    // no late reply to test.
    QTRY_COMPARE(deferred.held().size(), 1);
    o.page.reset();
    deferred.release();
    // There is no event to wait for when nothing should happen, so a fixed time is given for a
    // late notice to appear.
    QTest::qWait(300);
    QCOMPARE(Notices::shownCount(), 0);
}

// Code unit order puts capitals before small letters and accented letters after both: A is 0x41, Z
// 0x5A, b 0x62 and É 0xC9. An alphabetical sort by language would put banana and Éclair before
// Zed. The deleted category is neither listed nor counted, so five records give a badge of 4.
void TestCataloguePanes::categoriesSortByCodeUnit() {
    m_case = paneCases().at(0);
    m_case.lists["/api/admin/categories"] = json({
        QJsonObject{{"category_id", "1"}, {"category_name", "banana"}, {"category_icon", "x"}},
        QJsonObject{
            {"category_id", "2"}, {"category_name", QString::fromUtf8("Éclair")}, {"category_icon", "x"}},
        QJsonObject{{"category_id", "3"}, {"category_name", "Apple"}, {"category_icon", "x"}},
        QJsonObject{{"category_id", "4"}, {"category_name", "Zed"}, {"category_icon", "x"}},
        QJsonObject{
            {"category_id", "5"}, {"category_name", "Binned"}, {"category_icon", "x"}, {"deleted_at", "t"}},
    });
    Open o = open("/categories");
    waitLoaded(o);
    QStringList titles;
    for (const CatalogueCard& card : o.list->cards())
        titles.append(card.title);
    QCOMPARE(titles, (QStringList{"Apple", "Zed", "banana", QString::fromUtf8("Éclair")}));
    QCOMPARE(o.page->findChild<QLabel*>(QStringLiteral("countBadge"))->text(), QStringLiteral("4"));
}

void TestCataloguePanes::itemsGroupsAndFactor() {
    m_case = paneCases().at(1);
    // One item without a category, one whose category does not exist, one in order and one
    // deleted. Cards 0 and 1 are then the Coffees heading and Milk; the heading's badge is 1
    // because the deleted item of that category is left out.
    m_case.lists["/api/admin/items"] = json({
        QJsonObject{{"item_id", "i1"}, {"name", "Loose"}, {"unit", "u"}, {"conversion_factor", 1}},
        QJsonObject{{"item_id", "i2"},
                    {"name", "Stray"},
                    {"category_id", "nowhere"},
                    {"unit", "u"},
                    {"conversion_factor", 1}},
        QJsonObject{{"item_id", "i3"},
                    {"name", "Milk"},
                    {"category_id", "a"},
                    {"unit", "kg"},
                    {"conversion_factor", 500}},
        QJsonObject{{"item_id", "i4"},
                    {"name", "Old"},
                    {"category_id", "a"},
                    {"unit", "kg"},
                    {"conversion_factor", 1},
                    {"deleted_at", "t"}},
    });
    Open o = open("/items");
    waitLoaded(o);
    // Every item is counted; only the one with a loaded category is listed.
    QCOMPARE(o.page->findChild<QLabel*>(QStringLiteral("countBadge"))->text(), QStringLiteral("4"));
    const QList<CatalogueCard> cards = o.list->cards();
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.at(0).title, QStringLiteral("Coffees"));
    QCOMPARE(cards.at(0).badge, 1);
    QCOMPARE(cards.at(1).subtitle, QStringLiteral("kg • Conversion: 500.0"));

    // A comma is refused before anything is sent; an exponent is fine.
    o.page->findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    m_case.fill(o.page.get());
    type(o.page.get(), "factorInput", "1,5");
    primary(o.page.get())->click();
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Invalid conversion factor"));
    QCOMPARE(countRequests(m_server->requests(), "POST"), 0);
    // The refused form is still open with its other fields filled, so just the factor is typed
    // again. 1e3 must be sent as the number 1000.
    type(o.page.get(), "factorInput", "1e3");
    primary(o.page.get())->click();
    QTRY_COMPARE(countRequests(m_server->requests(), "POST"), 1);
    const QJsonObject sent = QJsonDocument::fromJson(lastBody(m_server->requests(), "POST")).object();
    QCOMPARE(sent.value("conversion_factor").toDouble(), 1000.0);
    // The identifier is made from the typed name: Cocoa becomes item-cocoa.
    QCOMPARE(sent.value("item_id").toString(), QStringLiteral("item-cocoa"));
}

void TestCataloguePanes::visitIdentifiers_data() {
    QTest::addColumn<bool>("twiceDaily");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("id");
    // Ticking 4, 0, 2 must give 3xM-W-F: the letters follow the week, although selected_days keeps
    // the order of the ticks. Twice daily has one fixed identifier, whatever the days.
    QTest::newRow("three a week, ticked out of order") << false << QList<int>{4, 0, 2} << "3xM-W-F";
    QTest::newRow("twice daily") << true << QList<int>{3, 1} << "2xDaily";
}

void TestCataloguePanes::visitIdentifiers() {
    QFETCH(bool, twiceDaily);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, id);
    m_case = paneCases().at(3);
    Open o = open("/visit-definitions");
    waitLoaded(o);
    o.page->findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    // Days ticked before switching to twice a day are dropped.
    o.page->findChild<QCheckBox*>(QStringLiteral("day6"))->click();
    // Day 6 is ticked in both rows. Switching the type must clear it, shown by the refusal of a
    // save with no day left; in the other row a second click takes it off again.
    if (twiceDaily) {
        auto* box = o.page->findChild<QComboBox*>(QStringLiteral("typeInput"));
        box->setCurrentIndex(0);
        Q_EMIT box->activated(0);
        QVERIFY(!o.page->findChild<QCheckBox*>(QStringLiteral("day6"))->isChecked());
        primary(o.page.get())->click();
        QTRY_COMPARE(Notices::lastText(), QStringLiteral("Please select at least one day"));
    } else {
        o.page->findChild<QCheckBox*>(QStringLiteral("day6"))->click();
    }
    for (int day : ticked)
        o.page->findChild<QCheckBox*>(QStringLiteral("day%1").arg(day))->click();
    primary(o.page.get())->click();
    // Exactly one: the save refused for want of a day must not have sent anything.
    QTRY_COMPARE(countRequests(m_server->requests(), "POST"), 1);
    const QJsonObject sent = QJsonDocument::fromJson(lastBody(m_server->requests(), "POST")).object();
    QCOMPARE(sent.value("visit_id").toString(), id);
    QJsonArray days;
    for (int day : ticked)
        days.append(day);
    QCOMPARE(sent.value("selected_days").toArray(), days);
}

// The filtered category binned elsewhere: after the reload the list and the
// drop-down agree on "All" instead of the drop-down saying "All" over a
// list still narrowed to a category it no longer offers.
void TestCataloguePanes::itemsFilterOfAGoneCategory() {
    m_case = paneCases().at(1);
    Open o = open("/items");
    waitLoaded(o);
    auto* items = qobject_cast<ItemsController*>(o.controller);
    auto* filter = o.page->findChild<QComboBox*>(QStringLiteral("categoryFilter"));
    items->setCategoryFilter(QStringLiteral("b"));
    // value(0) gives an empty card when the list is empty, so a wrong filter shows up as a failed
    // comparison and not as a crash.
    QCOMPARE(o.list->cards().value(0).title, QStringLiteral("Teas"));
    QCOMPARE(filter->currentText(), QStringLiteral("T Teas"));

    // Teas is now marked deleted while the item in it is still served, which is what another
    // user's deletion looks like from here.
    m_case.lists["/api/admin/categories"] = json({
        QJsonObject{{"category_id", "a"}, {"category_name", "Coffees"}, {"category_icon", "C"}},
        QJsonObject{
            {"category_id", "b"}, {"category_name", "Teas"}, {"category_icon", "T"}, {"deleted_at", "t"}},
    });
    o.controller->load();
    // Waits on the load state and not on the content, since content from the first load could
    // satisfy waitLoaded() too early.
    QTRY_COMPARE(o.controller->loadState()->isLoading(), false);
    QCOMPARE(items->categoryFilter(), std::nullopt);
    QCOMPARE(filter->currentIndex(), 0);
    QCOMPARE(o.list->cards().value(0).title, QStringLiteral("Coffees"));
}

void TestCataloguePanes::machineTypeToggle() {
    m_case = paneCases().at(2);
    Open o = open("/machine-types");
    waitLoaded(o);
    QCOMPARE(o.list->cards().at(0).subtitle, QStringLiteral("1 item"));
    QCOMPARE(o.list->cards().at(1).subtitle, QStringLiteral("0 item"));
    clickCard(o.list, "a");
    auto* items = o.page->findChild<MachineTypeItemList*>();
    QVERIFY(items->isVisibleTo(o.page.get()));
    QCOMPARE(items->itemModel()->item(0)->text(), QStringLiteral("C  Coffees  (1/1)"));
    const int sugar = items->rowOf("b");
    // Row 0 is a category heading, so an item must be further down.
    QVERIFY(sugar > 0);
    items->itemModel()->item(sugar)->setCheckState(Qt::Checked);
    auto* types = qobject_cast<MachineTypesController*>(o.controller);
    // Checked before any event is processed: the item has to be marked as pending as soon as it is
    // ticked, not when the reply comes.
    QVERIFY(types->isPending("b"));
    QTRY_VERIFY(!types->isPending("b"));
    QCOMPARE(countRequests(m_server->requests(), "POST", "/api/admin/machine-types/a/items/b"), 1);
    // The panel stays on the type after the reload.
    QCOMPARE(o.controller->selectedId(), std::optional<QString>("a"));

    // Its empty text reads as this pane's own in French, not as the items pane's.
    installTranslations(QLocale(QStringLiteral("fr")));
    // A second page, opened after the change of language. Its list is not waited for, as only a
    // fixed label is read.
    Open french = open("/machine-types");
    QCOMPARE(french.page->findChild<QLabel*>(QStringLiteral("noItems"))->text(),
             QStringLiteral("Aucun item"));
    installTranslations(QLocale(QStringLiteral("en")));
}

void TestCataloguePanes::zonePanelAndWarning() {
    m_case = paneCases().at(4);
    Open o = open("/zones");
    waitLoaded(o);
    auto* zones = qobject_cast<ZonesController*>(o.controller);
    QCOMPARE(o.list->cards().at(0).subtitle, QStringLiteral("2 clients"));
    QCOMPARE(o.list->cards().at(1).subtitle, QStringLiteral("1 client"));
    QCOMPARE(zones->clientsForZone("a").at(0).name, QStringLiteral("Alpha"));
    QCOMPARE(zones->deleteQuestion("a").warning, QStringLiteral("2 clients will be reassigned"));
    QCOMPARE(zones->deleteQuestion("b").warning, QStringLiteral("1 client will be reassigned"));
    QCOMPARE(ZonesController::clientCountText(0), QStringLiteral("No clients"));
    // The same controller answers in French straight away, so the warnings are put together at
    // each call and not kept from loading.
    installTranslations(QLocale(QStringLiteral("fr")));
    QCOMPARE(zones->deleteQuestion("a").warning, QString::fromUtf8("2 clients seront réassignés"));
    QCOMPARE(zones->deleteQuestion("b").warning, QString::fromUtf8("1 client sera réassigné"));
    QCOMPARE(ZonesController::clientCountText(0), QStringLiteral("Aucun client"));
    installTranslations(QLocale(QStringLiteral("en")));

    // A rename keeps the zone open without its rename form.
    clickCard(o.list, "a");
    auto* rename = o.page->findChild<QWidget*>(QStringLiteral("renameForm"));
    QVERIFY(rename->isVisibleTo(o.page.get()));
    QCOMPARE(o.page->findChild<QLabel*>(QStringLiteral("zoneClientCount"))->text(),
             QStringLiteral("2 clients"));
    type(o.page.get(), "renameInput", "Nord");
    // Return in the field saves the rename, without a press of the button.
    QTest::keyClick(o.page->findChild<QLineEdit*>(QStringLiteral("renameInput")), Qt::Key_Return);
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Zone updated"));
    QCOMPARE(o.controller->selectedId(), std::optional<QString>("a"));
    QVERIFY(!rename->isVisibleTo(o.page.get()));

    // The card clicked closed with its rename form open: a save has no zone
    // on screen to rename, and sends nothing.
    const int writes = countRequests(m_server->requests(), "PUT");
    // Selecting a zone a second time closes it, as a second click on its card does.
    zones->select(QStringLiteral("b"));
    zones->select(QStringLiteral("b"));
    QVERIFY(!o.controller->selectedId());
    // A valid name, so that the missing selection is the one reason left for the save to send
    // nothing.
    zones->setName(QStringLiteral("Sud"));
    zones->save();
    QTest::qWait(200);
    QCOMPARE(countRequests(m_server->requests(), "PUT"), writes);
}

void TestCataloguePanes::screenshots_data() {
    addLookRows();
}

void TestCataloguePanes::screenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    applyLook(language, dark);
    for (const PaneCase& pane : paneCases()) {
        m_case = pane;
        Open o = open(pane.route);
        waitLoaded(o);
        clickCard(o.list, "a");
        QTest::qWait(50);
        // The slash of the route becomes an underscore, so /zones gives catalogue_zones followed
        // by the name of the look.
        const QString name =
            QStringLiteral("catalogue%1_%2")
                .arg(QString(pane.route).replace('/', '_'), QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(o.page->grab().save(screenshotPath(name)));
    }
    // applyLook() changes the theme of the whole application, and init() puts back the language
    // but not the theme.
    Theme::apply(*qApp, Theme::Mode::Light);
}

QTEST_MAIN(TestCataloguePanes)
#include "test_catalogue_panes.moc"
