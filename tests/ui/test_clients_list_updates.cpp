// The clients list as writes change it, against a loopback server that keeps
// what it is sent: a client deleted with the keyboard hands the current card
// to the next one while the list stays on screen; the form's location writes
// keep the list's client current; a screen reader reaches the card actions.
#include "scripted_questions.h"
#include "clients_fixture.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/clients/clients_texts.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/clients/client_form_content.h"
#include "ui/clients/clients_list_content.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Drives the clients list page with simulated keys, clicks and accessibility actions, and checks
// what it shows against a small server held in memory. answer() edits m_clients on a DELETE, POST
// or PUT and serves the same array to the next GET, so a write lost on either side shows up as a
// wrong card. init() rebuilds that array and registers a new ApiService before a page is opened; a
// test that needs another client adds it before openList(). The tests then wait with waitLoaded(),
// act, and compare cards or form with writes(), the requests other than GET.
class TestClientsListUpdates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keyboardDeleteKeepsThePlaceInTheList();
    void locationWritesKeepTheListCurrent_data();
    void locationWritesKeepTheListCurrent();
    void screenReaderReachesTheCardActions();
    void refreshKeepsTheCardsUnderACornerSpinner_data();
    void refreshKeepsTheCardsUnderACornerSpinner();

private:
    std::unique_ptr<PanePage> openList();
    ClientsListContent* list(PanePage& page) { return qobject_cast<ClientsListContent*>(page.pane()); }
    // Returns false if progress is still shown after 5 seconds. It tells that loading has ended,
    // not what came of it, so the tests go on to check the cards themselves.
    bool waitLoaded(ClientsListContent* pane) {
        return QTest::qWaitFor([pane] { return !pane->loadState()->showsProgress(); }, 5000);
    }
    // Null when the click opened no form, or when the form is still loading after 5 seconds, so
    // callers verify the result before using it.
    ClientFormContent* openFormOn(PanePage& page, int row);
    QStringList writes() const;
    // Lists as held; a deleted client binned; locations written kept, the
    // same identifier twice refused with a 409.
    FakeResponse answer(const RecordedRequest& r);

    FakeHttpServer m_server;
    // The server's copy of the clients: rebuilt by init(), changed by answer() and read again for
    // the next GET.
    QJsonArray m_clients;
};

void TestClientsListUpdates::initTestCase() {
    isolateTestEnvironment("test_clients_list_updates");
    installTranslations(QLocale(QStringLiteral("en")));
    // The handler reads m_clients when a request comes in, so setting it once is enough: init()
    // can swap the array beneath it before each test.
    m_server.setHandler([this](const RecordedRequest& r) { return answer(r); });
}

void TestClientsListUpdates::init() {
    m_clients = baseClients();
    m_server.clear();
    // The service has to be registered and pointed at the loopback server before a page is made,
    // because showing the page is all openList() does to start the loading.
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_clients_updates"))), true);
    runTask(api->init(
        Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl(QStringLiteral("/api"))}})));
    // Notices and scripted answers outlive a test. Without this, a "Client deleted" left by one
    // test would satisfy the next one's wait at once.
    Notices::resetRecord();
    scriptedQuestions().clear();
}

void TestClientsListUpdates::cleanup() {
    // The page is a local of the test function, so it is already destroyed when the services it
    // worked with are cleared.
    ServiceRegistry::instance().clear();
    scriptedQuestions().clear();
}

std::unique_ptr<PanePage> TestClientsListUpdates::openList() {
    auto page = std::make_unique<PanePage>(QStringLiteral("/clients"));
    page->resize(1280, 760);
    page->show();
    return page;
}

ClientFormContent* TestClientsListUpdates::openFormOn(PanePage& page, int row) {
    QListView* view = list(page)->listView();
    // The click lands in the middle of the card's rectangle as laid out, so the page must be shown
    // and its clients loaded first.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
    auto* form = qobject_cast<ClientFormContent*>(list(page)->form());
    if (form && !QTest::qWaitFor([form] { return !form->isLoading(); }, 5000))
        return nullptr;
    return form;
}

QStringList TestClientsListUpdates::writes() const {
    QStringList lines;
    // Refreshes mix in GETs at moments a test cannot foresee. Leaving them out gives a list that
    // can be compared exactly, in the order the server received it.
    for (const RecordedRequest& r : m_server.requests())
        if (r.method != "GET")
            lines.append(requestLine(r));
    return lines;
}

FakeResponse TestClientsListUpdates::answer(const RecordedRequest& r) {
    // The leading slash makes element 0 empty: /api/admin/clients/client-acme/locations/x gives
    // seven parts, with the client's id at 4 and the location's at 6. Those are read with value(),
    // which yields an empty string when the part is missing.
    const QStringList path = QString::fromUtf8(QByteArray::fromPercentEncoding(r.path)).split('/');
    // /api/admin/clients[/{id}[/locations[/{location}]]]
    if (r.method == "GET")
        return {200, path.last() == QLatin1String("clients") ? bytes(m_clients)
                     : path.last() == QLatin1String("zones") ? bytes(kZones)
                                                             : bytes(kVisits)};
    for (qsizetype i = 0; i < m_clients.size(); ++i) {
        // toObject() returns a copy, so an edit counts once replace() has put it back into
        // m_clients.
        QJsonObject client = m_clients.at(i).toObject();
        if (client.value("client_id").toString() != path.value(4))
            continue;
        // Five parts mean the client itself. It stays in the array with a deleted_at, so it is up
        // to the list to hide it after the next GET.
        if (path.size() == 5 && r.method == "DELETE") {
            client.insert("deleted_at", "2027-01-03T10:00:00Z");
            m_clients.replace(i, client);
            return {200, "{}"};
        }
        QJsonArray locations = client.value("locations").toArray();
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // A POST names its location in the body, PUT and DELETE in the path. In a rename the path
        // holds the old identifier and the body the new one, so replacing the entry found by the
        // path changes identifier and description together.
        const QString target = r.method == "POST" ? body.value("location_id").toString() : path.value(6);
        qsizetype at = -1;
        for (qsizetype j = 0; j < locations.size(); ++j)
            if (locations.at(j).toObject().value("location_id").toString() == target)
                at = j;
        // Checked before the append, so a repeated identifier leaves the array as it was.
        if (r.method == "POST" && at >= 0)
            return {409, R"({"error":"location exists"})"};
        if (r.method == "POST")
            locations.append(body);
        else if (at >= 0 && r.method == "PUT")
            locations.replace(at, body);
        else if (at >= 0)
            locations.removeAt(at);
        client.insert("locations", locations);
        m_clients.replace(i, client);
        return {r.method == "POST" ? 201 : 200, r.method == "POST" ? r.body : QByteArray("{}")};
    }
    return {404, "{}"};
}

// Deleting the middle card with the keyboard: the next client becomes the
// current card, the list stays on screen all along (no spinner page), and
// the keyboard stays in it, so Delete can go on down the list.
void TestClientsListUpdates::keyboardDeleteKeepsThePlaceInTheList() {
    // Added before the page opens, so the first load already has it. The rows are then Acme,
    // bravo, Café, Delta, which leaves two clients below bravo to move on to.
    m_clients.append(clientJson("client-delta", "Delta", "4 rue Basse"));
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    // Keyboard focus needs an active window; without this wait the hasFocus() check further down
    // could fail for reasons that have nothing to do with the list.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QListView* view = pane->listView();
    // Checks the model's signals and indexes against its contents while rows are removed, and
    // reports a mismatch as a test failure.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 0));
    QCOMPARE(pane->shownClients().at(1).name, QStringLiteral("bravo"));
    // Both spies start after the first load, so a count of 0 at the end speaks of the deletion and
    // its refresh alone. A model reset would also clear the view's current index.
    QSignalSpy loads(pane->loadState(), &LoadState::changed);
    QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
    bool leftTheScreen = false;
    QTimer watch;
    // Samples about once a millisecond while the event loop runs, and latches: a status page seen
    // once still counts after the cards are back.
    connect(&watch, &QTimer::timeout, this, [&] {
        leftTheScreen =
            leftTheScreen || !view->isVisible() || pane->statusPane()->body() != StatusPane::Body::content;
    });
    watch.start(1);

    // The answer has to be waiting when the key press brings up the question.
    scriptedQuestions().answerNext(true);
    QTest::keyClick(view, Qt::Key_Delete);
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Client deleted"));
    QCOMPARE(writes(), QStringList{"DELETE /api/admin/clients/client-bravo"});
    // The quiet refresh (clients, zones, visits after the delete) has come
    // back with bravo binned.
    const auto refreshed = [this] {
        const QList<RecordedRequest>& sent = m_server.requests();
        // Counts what came in after the DELETE: if that is request 3, counting from 0, the record
        // must reach 7 entries, as 7 - 3 - 1 = 3.
        for (qsizetype i = 0; i < sent.size(); ++i)
            if (sent.at(i).method == "DELETE")
                return sent.size() - i - 1 >= 3;
        return false;
    };
    QTRY_VERIFY(refreshed());
    // A request is on record once the server has it, which is before its reply reaches the list;
    // the pause lets the replies be taken in.
    QTest::qWait(50);
    QCOMPARE(pane->shownClients().size(), 3);
    // Row 1 was bravo. With it gone Acme, Café and Delta remain, so the same row number now means
    // Café.
    QCOMPARE(pane->listView()->currentIndex().row(), 1);
    QCOMPARE(pane->shownClients().at(1).name, QStringLiteral("Café"));
    QVERIFY(view->hasFocus());
    QVERIFY(!leftTheScreen);
    QCOMPARE(loads.size(), 0);
    QCOMPARE(resets.size(), 0);

    // And on: Delete again takes Café, the current card moves to Delta.
    scriptedQuestions().answerNext(true);
    QTest::keyClick(view, Qt::Key_Delete);
    // Waits on the number of writes, as the last notice still reads "Client deleted" from the
    // first round and would end a wait at once.
    QTRY_COMPARE(writes().size(), qsizetype(2));
    QCOMPARE(writes().last(), QStringLiteral("DELETE /api/admin/clients/client-cafe"));
    QTRY_COMPARE(pane->shownClients().size(), 2);
    QCOMPARE(pane->shownClients().at(pane->listView()->currentIndex().row()).name, QStringLiteral("Delta"));
}

// Each card is a list item named by what it shows, whose actions are the
// menu's: a screen reader can open the client's form and delete it.
void TestClientsListUpdates::screenReaderReachesTheCardActions() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(pane->listView());
    QVERIFY(cards);
    QCOMPARE(cards->role(), QAccessible::List);
    QCOMPARE(cards->childCount(), 3);
    QAccessibleInterface* bravo = cards->child(1);
    QCOMPARE(bravo->role(), QAccessible::ListItem);
    QVERIFY2(bravo->text(QAccessible::Name).startsWith(QStringLiteral("bravo, 12 RUE de la Paix, Nord")),
             qPrintable(bravo->text(QAccessible::Name)));
    QAccessibleActionInterface* actions = bravo->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), (QStringList{"Edit", "Delete"}));
    actions->doAction(QStringLiteral("Edit"));
    // The test has clicked no card and made none current: the action works from its own list item,
    // not from the view's selection.
    QTRY_VERIFY(pane->form());
    QCOMPARE(qobject_cast<ClientFormContent*>(pane->form())->clientId(), QStringLiteral("client-bravo"));
    scriptedQuestions().answerNext(true);
    actions->doAction(QStringLiteral("Delete"));
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Client deleted"));
    QCOMPARE(writes(), QStringList{"DELETE /api/admin/clients/client-bravo"});
    // The open form belonged to the deleted client, so it has to go with it.
    QVERIFY(!pane->form());
}

void TestClientsListUpdates::locationWritesKeepTheListCurrent_data() {
    QTest::addColumn<QString>("change"); // add, rename or remove
    QTest::addColumn<QStringList>("after");
    // Acme starts with one location, Hall. The server appends and so holds Hall, Bureau, while the
    // form is expected to list Bureau, Hall: its order does not follow the server's.
    QTest::newRow("add") << "add" << QStringList{"Bureau", "Hall"};
    QTest::newRow("rename") << "rename" << QStringList{"Lobby"};
    QTest::newRow("remove") << "remove" << QStringList{};
}

// The card counts the client's locations as written, the form opened again
// shows them, and adding one again is refused before reaching the server.
void TestClientsListUpdates::locationWritesKeepTheListCurrent() {
    QFETCH(QString, change);
    QFETCH(QStringList, after);
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    ClientFormContent* form = openFormOn(*page, 0);
    QVERIFY(form);
    form->tabs()->setCurrentIndex(1);
    if (change == "add") {
        auto* add = form->findChild<QLineEdit*>(QStringLiteral("newLocation"));
        add->setText(QStringLiteral("Bureau"));
        QTest::keyClick(add, Qt::Key_Return);
    } else if (change == "rename") {
        auto* edit = form->findChild<QLineEdit*>(QStringLiteral("locationEdit"));
        // Selecting first makes the typing replace "Hall" instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Lobby"));
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("locationDelete")), Qt::LeftButton);
    }
    QTRY_COMPARE(form->locations().size(), after.size());
    QTRY_VERIFY(!form->findChild<QLineEdit*>(QStringLiteral("newLocation"))->text().contains("Bureau"));
    // The card, at once and after the quiet refresh.
    const QString card = pane->listView()->model()->index(0, 0).data().toString();
    QVERIFY2(card.contains(ClientsTexts::locationsCount(int(after.size()))), qPrintable(card));
    QVERIFY(pane->statusPane()->body() == StatusPane::Body::content);
    // Gives the quiet refresh time to put the server's clients in place of the list's own; the
    // count must be the same from both.
    QTest::qWait(100);
    QCOMPARE(pane->shownClients().first().locations.size(), after.size());

    // Closed and opened again: the locations as written.
    pane->toggleClient(QStringLiteral("client-acme"));
    QVERIFY(!pane->form());
    form = openFormOn(*page, 0);
    QVERIFY(form);
    QStringList shown;
    for (const LocationItem& item : form->locations())
        shown.append(item.description);
    // A rename leaves the count at 1, so it is this comparison of descriptions that tells Lobby
    // from Hall.
    QCOMPARE(shown, after);
    if (change != "add")
        return;
    const qsizetype sent = writes().size();
    auto* add = form->findChild<QLineEdit*>(QStringLiteral("newLocation"));
    // Differs from the stored Bureau in case alone. The refusal is checked without waiting: the
    // notice must be there when the key press returns, with the number of writes unchanged.
    add->setText(QStringLiteral("bureau"));
    QTest::keyClick(add, Qt::Key_Return);
    QCOMPARE(Notices::lastText(), QStringLiteral("Description"));
    QCOMPARE(writes().size(), sent);
}

void TestClientsListUpdates::refreshKeepsTheCardsUnderACornerSpinner_data() {
    addLookRows();
}

// A refresh over the cards leaves them on screen, usable, with the corner
// spinner over them; the picture is kept for a look by eye.
void TestClientsListUpdates::refreshKeepsTheCardsUnderACornerSpinner() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    applyLook(language, dark);
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    pane->listView()->setFocus();
    // Row 1 is made current so that the check after the refresh can tell a kept place from a fall
    // back to the first row.
    pane->listView()->setCurrentIndex(pane->listView()->model()->index(1, 0));

    // Until the event loop runs again, the refresh's replies cannot arrive.
    pane->reload();
    QVERIFY(pane->statusPane()->showsProgressOverlay());
    QVERIFY(pane->listView()->isVisible() && pane->listView()->isEnabled());
    QVERIFY(pane->listView()->hasFocus());
    QVERIFY(page->grab().save(screenshotPath(QStringLiteral("clients_refreshing_") +
                                             QString::fromLatin1(QTest::currentDataTag()))));
    QVERIFY(waitLoaded(pane));
    QCOMPARE(pane->listView()->currentIndex().row(), 1);
    // Theme and translations belong to the whole application, and the other tests compare English
    // texts.
    Theme::apply(*qApp, Theme::Mode::Light);
    installTranslations(QLocale(QStringLiteral("en")));
}

// Creates the application object and runs the test slots in the order they are declared. The moc
// output is included after it because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(TestClientsListUpdates)
#include "test_clients_list_updates.moc"
