// The bin pane against a loopback server: the nine requests of a load, the
// empty bin, one failing kind, the order of the cards, the purge gate, the
// refusal of a purge, and dialogs that are dismissed.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/bin/bin_controller.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/bin/bin_card_delegate.h"
#include "ui/bin/bin_pane.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Deleted on 10 March at 09:00 and flagged as not synchronised everywhere, so it is the record
// whose purge stays blocked. The deletion falls between the two sync times in kDevices, 8 March
// and 11 March, so exactly one device is behind it.
const QByteArray kAlpha = R"({"id":"z1","name":"Alpha","deletedAt":"2026-03-10T09:00:00Z",
    "activeReferenceCount":2,"activeReferences":[{"id":"c1","name":"Café"},{"id":"c2","name":"Bar"}],
    "allDevicesSynced":false})";
const QByteArray kBeta = R"({"id":"z2","name":"beta","deletedAt":"2026-03-01T09:00:00Z",
    "cascadedItems":[{"id":"l1","name":"Site A"}],"parentName":"Nord"})";
// Flagged as synchronised everywhere, so its purge button is enabled. The tests that must get as
// far as the purge dialog use this record.
const QByteArray kGamma =
    R"({"id":"z3","name":"gamma","deletedAt":"2026-03-02T09:00:00Z","allDevicesSynced":true})";
const QByteArray kDevices = R"([{"employeeId":"e1","employeeName":"Anna","lastSyncAt":"2026-03-08T09:00:00Z"},
    {"employeeId":"e2","employeeName":"","lastSyncAt":"2026-03-11T08:00:00Z"}])";

// What the server answers, changeable in the middle of a test. The handler looks at these fields
// on each request, so a change made between two loads takes effect on the next one without
// installing a new handler.
struct ServerState {
    QHash<QString, QByteArray> lists; // kind → JSON array
    QString failingKind;
    FakeResponse purgeAnswer{200, "{}"};
};

QString typeOf(const RecordedRequest& request) {
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("type"));
}

// Matches the end of the path, so the /api prefix of the base URL does not matter, and a suffix of
// /admin/bin would not count /admin/bin/restore.
int countPath(const QList<RecordedRequest>& requests, const QByteArray& suffix) {
    int count = 0;
    for (const RecordedRequest& request : requests)
        count += request.path.endsWith(suffix) ? 1 : 0;
    return count;
}

} // namespace

class TestBinPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void emptyBin();
    void opensOnTheFirstKindWithRecords_data();
    void opensOnTheFirstKindWithRecords();
    void oneFailingKindFailsTheLoad();
    void cardsByNameWithTheirSections();
    void purgeGate();
    void dismissedDialogsCallNothing_data();
    void dismissedDialogsCallNothing();
    void restoreThenReload();
    void refusedPurgeShowsTheServersReason_data();
    void refusedPurgeShowsTheServersReason();

private:
    std::unique_ptr<PanePage> openPane();
    BinPane* pane(PanePage& page) { return qobject_cast<BinPane*>(page.pane()); }
    // Runs the event loop until the load is over, for at most five seconds, and returns false on a
    // timeout, so callers wrap it in QVERIFY. It cannot tell a finished load from one that has not
    // begun: the load must already be under way when it is called.
    bool waitIdle(BinPane* bin) {
        return QTest::qWaitFor([&] { return !bin->controller()->loadState()->showsProgress(); }, 5000);
    }
    // Clicks the drawn button of the card at `row`.
    void clickCardButton(BinPane* bin, int row, bool purge);

    FakeHttpServer m_server;
    ServerState m_state;
};

void TestBinPane::initTestCase() {
    isolateTestEnvironment("test_bin_pane");
    installTranslations(QLocale(QStringLiteral("en")));
    // Reads m_state at request time, which lets one handler serve the whole run. Matching on the
    // end of the path keeps /admin/bin apart from its /restore and /purge actions, and the closing
    // 404 gives a request to an unexpected path an error instead of an empty success.
    m_server.setHandler([this](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/admin/sync-status"))
            return {200, kDevices};
        if (request.path.endsWith("/admin/bin")) {
            const QString kind = typeOf(request);
            if (kind == m_state.failingKind)
                return {500, R"({"error":"kind broke"})"};
            return {200, m_state.lists.value(kind, "[]")};
        }
        if (request.path.endsWith("/admin/bin/restore"))
            return {200, "{}"};
        if (request.path.endsWith("/admin/bin/purge"))
            return m_state.purgeAnswer;
        return {404, R"({"error":"no"})"};
    });
}

void TestBinPane::init() {
    // Day counts depend on this instant. From the first device's sync on 8 March at 09:00 to noon
    // on 11 March is three days and three hours, which the tooltip gives as 3.
    Clock::fix(QDateTime(QDate(2026, 3, 11), QTime(12, 0), Qt::UTC));
    m_state = ServerState();
    m_server.clear();
    // The service is registered and pointed at the loopback server before a test builds its page.
    // The /api part of the base URL comes back in the recorded paths, as in
    // /api/admin/bin/restore.
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_bin"))), true);
    runTask(api->init(
        Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl(QStringLiteral("/api"))}})));
    Notices::resetRecord();
    scriptedQuestions().clear();
}

// The page is a local variable of the test method, so it is already destroyed when the registry is
// emptied here. Keeping the page in a member would reverse that order.
void TestBinPane::cleanup() {
    ServiceRegistry::instance().clear();
    scriptedQuestions().clear();
    Clock::reset();
}

// Returns while the load is still running, so a caller can act during it or call waitIdle. The
// page has to be shown at a real size because the clicks are aimed at the rectangles of laid-out
// cards.
std::unique_ptr<PanePage> TestBinPane::openPane() {
    auto page = std::make_unique<PanePage>(QStringLiteral("/bin"));
    page->resize(1100, 700);
    page->show();
    return page;
}

// The buttons are painted by the delegate and are no widgets of their own, so the click position
// is worked out from the delegate's geometry and sent to the viewport.
void TestBinPane::clickCardButton(BinPane* bin, int row, bool purge) {
    QListView* list = bin->recordList();
    const QModelIndex index = list->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    // Set after initFrom, which fills in the rectangle of the whole viewport; the geometry has to
    // start from this one card.
    option.rect = list->visualRect(index);
    const BinCardDelegate::Geometry g = bin->cardDelegate()->geometry(
        option, static_cast<RecordTableModel<BinItem>*>(list->model())->record(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, (purge ? g.purge : g.restore).center());
}

void TestBinPane::emptyBin() {
    auto page = openPane();
    BinPane* bin = pane(*page);
    QVERIFY(waitIdle(bin));
    // Nine requests: every kind in order, and the devices.
    QStringList kinds;
    for (const RecordedRequest& request : m_server.requests()) {
        if (request.path.endsWith("/admin/bin"))
            kinds.append(typeOf(request));
    }
    // The comparison includes the order: a kind's position here is the index that selectedKind and
    // the rows of the kind list use, so zones is 0 and machines is 7.
    QCOMPARE(kinds, (QStringList{"zones", "clients", "client_locations", "visit_definitions", "categories",
                                 "items", "machine_types", "machines"}));
    QCOMPARE(countPath(m_server.requests(), "/admin/sync-status"), 1);

    QCOMPARE(bin->statusPane()->body(), StatusPane::Body::content);
    QVERIFY(!page->findChild<QLabel*>(QStringLiteral("binCountBadge"))->isVisible());
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("binBanner"))->isVisible());
    auto* kindList = page->findChild<QListView*>(QStringLiteral("binKinds"));
    QAbstractItemModelTester tester(kindList->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(kindList->model()->rowCount(), 8);
    for (int kind = 0; kind < 8; ++kind) {
        QTest::mouseClick(kindList->viewport(), Qt::LeftButton, {},
                          kindList->visualRect(kindList->model()->index(kind, 0)).center());
        QCOMPARE(bin->controller()->selectedKind(), kind);
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("binEmptyLabel"))->isVisible());
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("binEmptyLabel"))->text(),
                 QStringLiteral("The bin is empty"));
    }
}

void TestBinPane::opensOnTheFirstKindWithRecords_data() {
    QTest::addColumn<QStringList>("filledKinds");
    QTest::addColumn<int>("chosenDuringLoad"); // -1: none
    QTest::addColumn<int>("shownKind");
    // Zones and clients are empty, so client_locations at 2 is the first kind with records, and
    // machines at 7 is passed over.
    QTest::newRow("first kinds empty") << QStringList{"client_locations", "machines"} << -1 << 2;
    QTest::newRow("empty bin stays on zones") << QStringList{} << -1 << 0;
    QTest::newRow("zones filled") << QStringList{"zones", "items"} << -1 << 0;
    QTest::newRow("the user's choice wins") << QStringList{"clients"} << 6 << 6;
    // Zones is also the starting kind, so choosing it changes no index. It must still count as a
    // choice, or the load would move on to clients at 1.
    QTest::newRow("the user's choice of zones wins") << QStringList{"clients"} << 0 << 0;
}

void TestBinPane::opensOnTheFirstKindWithRecords() {
    QFETCH(QStringList, filledKinds);
    QFETCH(int, chosenDuringLoad);
    QFETCH(int, shownKind);
    for (const QString& kind : filledKinds)
        m_state.lists.insert(kind, "[" + kGamma + "]");
    auto page = openPane();
    BinPane* bin = pane(*page);
    // Confirms that the load has not finished yet, so the selection below falls within it. Waiting
    // before this point would turn it into an ordinary later choice.
    QVERIFY(bin->controller()->loadState()->isLoading());
    if (chosenDuringLoad >= 0)
        bin->controller()->selectKind(chosenDuringLoad);
    QVERIFY(waitIdle(bin));
    QCOMPARE(bin->controller()->selectedKind(), shownKind);
    QCOMPARE(bin->recordList()->model()->rowCount(),
             int(bin->controller()->records(bin->controller()->selectedKindKey()).size()));
    // A later load (after a restore, Refresh) leaves the kind where it is.
    m_state.lists.clear();
    // Every kind is empty by now, so going by records could not lead back to the expected kind;
    // the first row of data has to stay on 2 with nothing in it.
    bin->controller()->reload();
    QVERIFY(waitIdle(bin));
    QCOMPARE(bin->controller()->selectedKind(), shownKind);
}

void TestBinPane::oneFailingKindFailsTheLoad() {
    m_state.failingKind = QStringLiteral("items");
    m_state.lists.insert(QStringLiteral("zones"), "[" + kGamma + "]");
    auto page = openPane();
    BinPane* bin = pane(*page);
    QVERIFY(waitIdle(bin));
    QCOMPARE(bin->statusPane()->body(), StatusPane::Body::error);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("statusPaneErrorMessage"))->text(),
             QStringLiteral("Error: ApiException: 500 - kind broke"));
    QVERIFY(!page->findChild<QWidget*>(QStringLiteral("binBanner"))->isVisible());
    // What did arrive stays.
    QCOMPARE(bin->controller()->count(QStringLiteral("zones")), 1);

    m_state.failingKind.clear();
    // Drops the requests recorded by the failed load but not the handler, so the count below is
    // that of the retry alone. Nine means that the retry asks for everything again, not just for
    // the kind that failed.
    m_server.clear();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("statusPaneRetry")), Qt::LeftButton);
    QVERIFY(waitIdle(bin));
    QCOMPARE(m_server.requests().size(), 9);
    QCOMPARE(bin->statusPane()->body(), StatusPane::Body::content);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("binCountBadge"))->text(), QStringLiteral("1"));
}

void TestBinPane::cardsByNameWithTheirSections() {
    // Sent as beta, Alpha, gamma, and deleted in the order beta, gamma, Alpha, so neither the
    // reply nor the dates would give the expected Alpha, beta, gamma.
    m_state.lists.insert(QStringLiteral("zones"), "[" + kBeta + "," + kAlpha + "," + kGamma + "]");
    auto page = openPane();
    BinPane* bin = pane(*page);
    QVERIFY(waitIdle(bin));
    QAbstractItemModel* cards = bin->recordList()->model();
    QAbstractItemModelTester tester(cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList shown;
    for (int row = 0; row < cards->rowCount(); ++row)
        shown.append(cards->index(row, 0).data().toString());
    // Case-insensitive order; the deletion date in the US form in local time.
    const QString alphaDate = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)
                                  .toLocalTime()
                                  .toString(QStringLiteral("MMM d, yyyy HH:mm"));
    // The date was converted rather than written out, so the test holds in whatever time zone it
    // runs; under UTC the text ends in Mar 10, 2026 09:00.
    QCOMPARE(shown.first(), QStringLiteral("Alpha, Deleted on ") + alphaDate);
    QVERIFY(shown.at(1).startsWith(QStringLiteral("beta, Nord, Deleted on ")));
    QVERIFY(shown.at(2).startsWith(QStringLiteral("gamma, ")));
    // Alpha's purge is held back by Anna, who last synchronised before the
    // deletion; the other device synchronised after it.
    QCOMPARE(cards->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Anna : 3 j"));
    QCOMPARE(cards->index(2, 0).data(Qt::ToolTipRole).toString(), QString());
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("binCountBadge"))->text(), QStringLiteral("3"));
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("binCountBadge"))->isVisible());
}

void TestBinPane::purgeGate() {
    m_state.lists.insert(QStringLiteral("zones"), "[" + kAlpha + "]");
    auto page = openPane();
    BinPane* bin = pane(*page);
    QVERIFY(waitIdle(bin));
    // A record whose devices have not all synchronised: its purge button is drawn disabled and does nothing.
    clickCardButton(bin, 0, true);
    QTest::qWait(50);
    QCOMPARE(scriptedQuestions().askedCount(), 0);
    // Restore stays available.
    scriptedQuestions().answerNext(false);
    // The answer is set up first, since the dialog takes it when it comes up. A count of exactly
    // one also shows that the purge click above has not asked anything in the meantime.
    clickCardButton(bin, 0, false);
    QVERIFY(QTest::qWaitFor([] { return scriptedQuestions().askedCount() == 1; }, 2000));
    QCOMPARE(scriptedQuestions().lastRequest().title, QStringLiteral("Restore item"));
    QCOMPARE(scriptedQuestions().lastRequest().message, QStringLiteral("Restore \"Alpha\"?"));
    QCOMPARE(scriptedQuestions().lastRequest().confirmText, QStringLiteral("Restore"));
}

void TestBinPane::dismissedDialogsCallNothing_data() {
    QTest::addColumn<bool>("purge");
    QTest::addColumn<bool>("screenReader"); // the card's accessible action, not its drawn button
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // Four rows come out of this: restore and purge, each by click and by screen reader. Both ways
    // must raise the same dialog with the same text.
    for (const bool reader : {false, true}) {
        const char* via = reader ? ", screen reader" : ", click";
        QTest::addRow("restore%s", via) << false << reader << "Restore item"
                                        << "Restore \"gamma\"?";
        // The purge names what goes for good above the fixed warning.
        QTest::addRow("purge%s", via) << true << reader << "Permanent deletion"
                                      << "\"gamma\"\n\nThis action is irreversible. Are you sure?";
    }
}

void TestBinPane::dismissedDialogsCallNothing() {
    QFETCH(bool, purge);
    QFETCH(bool, screenReader);
    QFETCH(QString, title);
    QFETCH(QString, message);
    m_state.lists.insert(QStringLiteral("zones"), "[" + kGamma + "]");
    auto page = openPane();
    BinPane* bin = pane(*page);
    QVERIFY(waitIdle(bin));
    m_server.clear();
    scriptedQuestions().answerNext(false);
    if (screenReader) {
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(bin->recordList())->child(0);
        QVERIFY(card && card->actionInterface());
        QCOMPARE(card->actionInterface()->actionNames(), (QStringList{"Restore", "Delete permanently"}));
        card->actionInterface()->doAction(purge ? QStringLiteral("Delete permanently")
                                                : QStringLiteral("Restore"));
    } else {
        clickCardButton(bin, 0, purge);
    }
    QVERIFY(QTest::qWaitFor([] { return scriptedQuestions().askedCount() == 1; }, 2000));
    QCOMPARE(scriptedQuestions().lastRequest().title, title);
    QCOMPARE(scriptedQuestions().lastRequest().message, message);
    // A request or notice set off by the refusal would come after the question, so it is given a
    // moment to show up before the two zero checks.
    QTest::qWait(100);
    QCOMPARE(m_server.requests().size(), 0);
    QCOMPARE(Notices::shownCount(), 0);
}

void TestBinPane::restoreThenReload() {
    m_state.lists.insert(QStringLiteral("zones"), "[" + kGamma + "]");
    auto page = openPane();
    BinPane* bin = pane(*page);
    QVERIFY(waitIdle(bin));
    m_server.clear();
    scriptedQuestions().answerNext(true);
    clickCardButton(bin, 0, false);
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() == 1; }, 3000));
    QCOMPARE(Notices::lastText(), QStringLiteral("Item restored"));
    // Ten is the restore itself plus the nine requests of a full load.
    QVERIFY(QTest::qWaitFor([&] { return m_server.requests().size() == 10; }, 3000));
    const RecordedRequest& restore = m_server.requests().first();
    QCOMPARE(restore.path, QByteArray("/api/admin/bin/restore"));
    QCOMPARE(restore.body, QByteArray(R"({"entityType":"zones","entityId":"z3"})"));
}

void TestBinPane::refusedPurgeShowsTheServersReason_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("notice");
    QTest::newRow("with the server's reason") << QByteArray(R"({"error":"Anna has not synchronised"})")
                                              << "Error: ApiException: 409 - Anna has not synchronised";
    // The reply has no error text to show, so the part after the status code comes from the
    // client.
    QTest::newRow("without one") << QByteArray("{}") << "Error: ApiException: 409 - Sync incomplete";
}

void TestBinPane::refusedPurgeShowsTheServersReason() {
    QFETCH(QByteArray, body);
    QFETCH(QString, notice);
    m_state.lists.insert(QStringLiteral("zones"), "[" + kGamma + "]");
    m_state.purgeAnswer = FakeResponse(409, body);
    auto page = openPane();
    BinPane* bin = pane(*page);
    QVERIFY(waitIdle(bin));
    m_server.clear();
    scriptedQuestions().answerNext(true);
    clickCardButton(bin, 0, true);
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() == 1; }, 3000));
    QCOMPARE(Notices::lastText(), notice);
    QCOMPARE(Notices::lastStyle(), NoticeStyle::error);
    QCOMPARE(scriptedQuestions().lastRequest().confirmText, QStringLiteral("Delete permanently"));
    // No reload after a failure; the card stays.
    QTest::qWait(100);
    // The purge alone; a reload would have brought this to ten.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(bin->recordList()->model()->rowCount(), 1);
}

QTEST_MAIN(TestBinPane)
#include "test_bin_pane.moc"
