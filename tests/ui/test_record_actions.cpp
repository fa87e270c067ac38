// The card lists' actions name their record, not a row: the context menu
// opened on record A, or the keyboard left on A, still acts on A after a
// reload put record B in A's row, and does nothing (the menu says so) once
// A is no longer listed. Clients, machines and the bin against one loopback
// server whose lists change between the opening and the action.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/translations.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/clients/client_form_content.h"
#include "ui/clients/clients_list_content.h"
#include "ui/widgets/card_list_view.h"
#include "ui/machines/machines_list_content.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QUrlQuery>
#include <QContextMenuEvent>
#include <QtTest>

namespace {

// What the server lists: before the reload, after it with A moved (so that
// B takes A's row), or after it without A.
enum class Lists { before, aMoved, aGone };

QByteArray bytes(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Clients and bin records are sorted by name: renaming A to "Zulu" moves it
// below B. Machines keep the server's order.
QJsonArray clients(Lists lists) {
    // The id stays "client-a" in both states and only the name changes, so the record can still be
    // found by id after its card has moved.
    const QJsonObject a{{"client_id", "client-a"}, {"name", lists == Lists::before ? "Alpha" : "Zulu"},
                        {"address", "1 Rue A"}};
    const QJsonObject b{{"client_id", "client-b"}, {"name", "Bravo"}, {"address", "2 Rue B"}};
    // A comes first in the reply even once renamed, so B reaches the top row through the list's
    // own sorting by name: Bravo, then Zulu.
    return lists == Lists::aGone ? QJsonArray{b} : QJsonArray{a, b};
}

QJsonArray machines(Lists lists) {
    const QJsonObject a{{"serial_number", "SER-A"}};
    const QJsonObject b{{"serial_number", "SER-B"}};
    if (lists == Lists::aGone)
        return {b};
    // The serial is both the id and what the test looks for on the card, so a move can't be made
    // by renaming; the array order is swapped instead.
    return lists == Lists::before ? QJsonArray{a, b} : QJsonArray{b, a};
}

QJsonArray binZones(Lists lists) {
    const QJsonObject a{{"id", "zone-a"},
                        {"name", lists == Lists::before ? "Alpha" : "Zulu"},
                        {"deletedAt", "2026-03-01T09:00:00Z"}};
    const QJsonObject b{{"id", "zone-b"}, {"name", "Bravo"}, {"deletedAt", "2026-03-02T09:00:00Z"}};
    return lists == Lists::aGone ? QJsonArray{b} : QJsonArray{a, b};
}

// Gives one comparable line per request, such as "DELETE /api/admin/clients/client-a". The path is
// percent-decoded so that expectations can be written in plain text, and an empty body adds no
// trailing space.
QString writeLine(const RecordedRequest& request) {
    QString line = QString::fromLatin1(request.method + ' ' + QByteArray::fromPercentEncoding(request.path));
    if (!request.body.isEmpty())
        line += QLatin1Char(' ') + QString::fromUtf8(request.body);
    return line;
}

} // namespace

// Runs one scenario over a table of panes and actions. The handler reads m_lists at each request,
// so the test changes what the server lists by setting that field and then reloading the pane.
class TestRecordActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void actionGoesToTheRecordItWasOpenedOn_data();
    void actionGoesToTheRecordItWasOpenedOn();

private:
    FakeResponse answer(const RecordedRequest& request);
    // The writes the server received, as method, path and body.
    QStringList writes() const;
    // The record whose form the pane opened; empty for none.
    static QString opened(QWidget* pane);

    FakeHttpServer m_server;
    // Changing this has no effect on the screen by itself; the cards follow at the next reload.
    Lists m_lists = Lists::before;
};

void TestRecordActions::initTestCase() {
    isolateTestEnvironment("test_record_actions");
    installTranslations(QLocale(QStringLiteral("en")));
    m_server.setHandler([this](const RecordedRequest& request) { return answer(request); });
}

void TestRecordActions::init() {
    // The previous row leaves this at aMoved or aGone, and the next one has to start with A on top
    // again.
    m_lists = Lists::before;
    m_server.clear();
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_record_actions"))), true);
    // The base URL ends in "/api", which is why the expected write lines start with "/api/admin/".
    runTask(api->init(
        Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl(QStringLiteral("/api"))}})));
    // A notice left by an earlier row could otherwise satisfy the check on the last text.
    Notices::resetRecord();
    scriptedQuestions().clear();
}

// Runs after the test function has returned, so its local PanePage is already destroyed when the
// registry is emptied.
void TestRecordActions::cleanup() {
    ServiceRegistry::instance().clear();
    scriptedQuestions().clear();
}

FakeResponse TestRecordActions::answer(const RecordedRequest& request) {
    const QByteArray path = request.path;
    // Writes are accepted but leave m_lists alone: after a DELETE of client-a, a further reload
    // would still list that client.
    if (request.method != "GET")
        return {200, "{}"};
    if (path.endsWith("/admin/clients"))
        return {200, bytes(clients(m_lists))};
    if (path.endsWith("/admin/machines"))
        return {200, bytes(machines(m_lists))};
    if (path.endsWith("/admin/bin")) {
        const QString kind = QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("type"));
        // Only the zones kind has records. Repeating them for other kinds would add cards and
        // break the wait for exactly two rows.
        return {200, kind == QLatin1String("zones") ? bytes(binZones(m_lists)) : QByteArray("[]")};
    }
    return {200, "[]"}; // zones, visit frequencies, machine types, sync status
}

QStringList TestRecordActions::writes() const {
    QStringList lines;
    for (const RecordedRequest& request : m_server.requests()) {
        // Reads are left out because a pane may load its lists at any moment; what remains is in
        // the order received.
        if (request.method != "GET")
            lines.append(writeLine(request));
    }
    return lines;
}

// Clients are judged by the id held in the open form, machines by the selected serial. Any other
// pane, the bin included, gives an empty string, as does a clients pane whose form is absent or of
// another type.
QString TestRecordActions::opened(QWidget* pane) {
    if (auto* list = qobject_cast<ClientsListContent*>(pane)) {
        auto* form = qobject_cast<ClientFormContent*>(list->form());
        return form != nullptr ? form->clientId() : QString();
    }
    if (auto* list = qobject_cast<MachinesListContent*>(pane))
        return list->selectedSerial().value_or(QString());
    return {};
}

void TestRecordActions::actionGoesToTheRecordItWasOpenedOn_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("bName"); // what B's card reads, first row after the reload
    // A menu entry's text, or "key:" and the key pressed on the current card.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("aGone");
    QTest::addColumn<QStringList>("expectedWrites");
    QTest::addColumn<QString>("expectedOpened");

    const QString clientsPane = QStringLiteral("/clients");
    const QString machinesPane = QStringLiteral("/machines");
    const QString binPane = QStringLiteral("/bin");
    const QStringList none;

    struct Pane {
        const char* name;
        QString route;
        QString list;
        QString bName;
    };
    const Pane c{"clients", clientsPane, QStringLiteral("clientList"), QStringLiteral("Bravo")};
    const Pane m{"machines", machinesPane, QStringLiteral("machinesList"), QStringLiteral("SER-B")};
    const Pane b{"bin", binPane, QStringLiteral("binRecords"), QStringLiteral("Bravo")};
    // Builds the row's name from its parts, for example "clients, menu Edit, A moved", so a
    // failure tells pane, action and case.
    const auto row = [](const Pane& pane, const char* path, const QString& action, bool aGone, QStringList writes,
                        QString openedId) {
        QTest::addRow("%s, %s, A %s", pane.name, path, aGone ? "gone" : "moved")
            << pane.route << pane.list << pane.bName << action << aGone << writes << openedId;
    };

    const QStringList deleteClientA{QStringLiteral("DELETE /api/admin/clients/client-a")};
    row(c, "menu Edit", QStringLiteral("Edit"), false, none, QStringLiteral("client-a"));
    row(c, "menu Delete", QStringLiteral("Delete"), false, deleteClientA, {});
    row(c, "menu Edit", QStringLiteral("Edit"), true, none, {});
    row(c, "menu Delete", QStringLiteral("Delete"), true, none, {});
    // The key rows cover only the case where A has moved; the case where A is gone is covered
    // through the menu.
    row(c, "Enter", QStringLiteral("key:Enter"), false, none, QStringLiteral("client-a"));
    row(c, "Delete key", QStringLiteral("key:Delete"), false, deleteClientA, {});

    const QStringList deleteMachineA{QStringLiteral("DELETE /api/admin/machines/SER-A")};
    row(m, "menu Edit", QStringLiteral("Edit"), false, none, QStringLiteral("SER-A"));
    row(m, "menu Delete", QStringLiteral("Delete"), false, deleteMachineA, {});
    row(m, "menu Edit", QStringLiteral("Edit"), true, none, {});
    row(m, "menu Delete", QStringLiteral("Delete"), true, none, {});
    row(m, "Enter", QStringLiteral("key:Enter"), false, none, QStringLiteral("SER-A"));
    row(m, "Delete key", QStringLiteral("key:Delete"), false, deleteMachineA, {});

    // The body is compared as text, so key order and the lack of spaces count as well as the
    // values.
    const QStringList restoreA{
        QStringLiteral(R"(POST /api/admin/bin/restore {"entityType":"zones","entityId":"zone-a"})")};
    const QStringList purgeA{QStringLiteral(R"(POST /api/admin/bin/purge {"entityType":"zones","entityId":"zone-a"})")};
    row(b, "menu Restore", QStringLiteral("Restore"), false, restoreA, {});
    row(b, "menu Delete permanently", QStringLiteral("Delete permanently"), false, purgeA, {});
    row(b, "menu Restore", QStringLiteral("Restore"), true, none, {});
    row(b, "menu Delete permanently", QStringLiteral("Delete permanently"), true, none, {});
    // In the bin, Enter stands for restoring and the Delete key for purging, so both keys lead to
    // a write here.
    row(b, "Enter", QStringLiteral("key:Enter"), false, restoreA, {});
    row(b, "Delete key", QStringLiteral("key:Delete"), false, purgeA, {});
}

void TestRecordActions::actionGoesToTheRecordItWasOpenedOn() {
    QFETCH(QString, route);
    QFETCH(QString, list);
    QFETCH(QString, bName);
    QFETCH(QString, action);
    QFETCH(bool, aGone);
    QFETCH(QStringList, expectedWrites);
    QFETCH(QString, expectedOpened);

    PanePage page(route);
    page.resize(1100, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* view = page.findChild<QListView*>(list);
    QVERIFY(view);
    // The cards arrive asynchronously from the server, so the row count is polled before any index
    // is taken.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 2, 5000);
    // A plain QModelIndex is good only until the model changes, so it is used before the reload
    // and not after it.
    const QModelIndex aIndex = view->model()->index(0, 0);
    // Makes sure the top row is not B already; otherwise the later wait for B there would prove
    // nothing.
    QVERIFY(!aIndex.data().toString().contains(bName));

    // Open the menu on A, or leave the keyboard on A.
    QAction* chosen = nullptr;
    const bool byKey = action.startsWith(QLatin1String("key:"));
    if (byKey) {
        view->setFocus();
        view->setCurrentIndex(aIndex);
    } else {
        // A card list opens its menu on the context menu event itself.
        const QPoint at = view->visualRect(aIndex).center();
        if (qobject_cast<CardListView*>(view) != nullptr) {
            // sendEvent delivers at once and leaves ownership here, so a stack event will do. The
            // menu must open without blocking, since the search for it follows.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(view->viewport(), &event);
        } else {
            Q_EMIT view->customContextMenuRequested(at);
        }
        QMenu* menu = nullptr;
        for (QMenu* candidate : page.findChildren<QMenu*>()) {
            // The page may own other menus that are closed; the visible one is the one just
            // opened.
            if (candidate->isVisible())
                menu = candidate;
        }
        QVERIFY(menu);
        // The entry is picked before the reload and triggered after it, so the menu and its
        // actions must outlive the refresh.
        for (QAction* entry : menu->actions()) {
            if (entry->text() == action)
                chosen = entry;
        }
        QVERIFY(chosen);
    }

    // A reload puts B in A's row.
    m_lists = aGone ? Lists::aGone : Lists::aMoved;
    auto* refresh = page.findChild<QToolButton*>(QStringLiteral("refreshButton"));
    QVERIFY(refresh);
    refresh->click();
    // When A has only moved there are two rows before and after, so the count can't show that the
    // reload has landed; B's text in the top row can.
    QTRY_VERIFY_WITH_TIMEOUT(view->model()->index(0, 0).data().toString().contains(bName), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), aGone ? 1 : 2, 5000);
    QTest::qWait(50);
    // Drops what was recorded so far, so that writes() reports only what the action causes.
    m_server.clear();

    // The answer is queued before the action because the question comes up during it. With a yes
    // waiting, a deletion aimed at the wrong record would go through and show up in writes().
    scriptedQuestions().answerNext(true);
    if (byKey) {
        QTest::keyClick(view, action == QLatin1String("key:Enter") ? Qt::Key_Return : Qt::Key_Delete);
    } else {
        chosen->trigger();
    }
    // Waits for the expected number of writes; the pause after it gives a surplus one time to
    // arrive. When none is expected, that pause is the whole window for catching a stray write.
    if (!expectedWrites.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(writes().size(), expectedWrites.size(), 3000);
    QTest::qWait(100);
    // Compares the full lines, so a single write that names B instead of A fails here although the
    // count is right.
    QCOMPARE(writes(), expectedWrites);
    QCOMPARE(opened(page.pane()), expectedOpened);
    if (aGone) {
        // Nothing asked, and the user is told why nothing happens.
        QCOMPARE(scriptedQuestions().askedCount(), 0);
        QCOMPARE(Notices::lastText(), QStringLiteral("This item is no longer in the list."));
    } else if (!expectedWrites.isEmpty()) {
        // Each expected write, restoring included, must have been confirmed exactly once. Rows
        // that open a form fall in neither branch, so their question count is not checked.
        QCOMPARE(scriptedQuestions().askedCount(), 1);
    }
}

QTEST_MAIN(TestRecordActions)
#include "test_record_actions.moc"
