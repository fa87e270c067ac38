// The refill history and bin panes against the reference server with its
// demo data: the history shows the demo weeks and reads a past week from
// the local store on a second visit; a deleted client shows in the bin with
// what went with it, comes back on restore, and is purged once every device
// has synchronised. Both panes, and the history's Trends tab, are also saved
// as pictures, in English and French, light and dark.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/bin/bin_controller.h"
#include "domain/l10n/translations.h"
#include "domain/refills/refill_trends_controller.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/status/load_state.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/bin/bin_card_delegate.h"
#include "ui/bin/bin_pane.h"
#include "ui/navigation/service_registry.h"
#include "ui/refills/refills_history_pane.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QApplication>
#include <QJsonDocument>
#include <QListView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Takes the refill history and bin panes through loading, storing, restoring and purging, with a
// server process for the data and an SQL store in a temporary directory. initTestCase redirects
// the store before a page can open it and registers the ApiService for the pages. Pages are opened
// by route, and their controllers are then driven directly or by clicks on the cards. Each load is
// waited for with idle() before rows or stored times are read. The tests share the server and the
// store, so what one of them changes is there for the next.
bool idle(const LoadState* state) {
    return QTest::qWaitFor([&] { return !state->showsProgress(); }, 15000);
}

// When the store last wrote the week; empty when it holds none.
QString storedAt(const RefillWeek& week) {
    // Reads the table itself, past the pane and its controller, so the test sees what was really
    // written.
    QSqlDatabase db = runTask(RefillsDatabase::instance().database());
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT synced_at FROM weekly_summaries WHERE year = ? AND week_number = ?"));
    // The values fill the placeholders by position, so the year has to be bound before the week.
    query.addBindValue(week.year);
    query.addBindValue(week.weekNumber);
    // A query that fails and a week without a row both give an empty string; the caller checks for
    // that before it uses the time as a reference.
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toString();
}

// The separator is part of the match, so "Zz Bin Test" does not find a card that starts "Zz Bin
// Test 2, ". Gives -1 when no card matches, which the test also uses to prove that an item has
// left the bin.
int rowOf(QAbstractItemModel* model, const QString& name) {
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString().startsWith(name + QStringLiteral(", ")))
            return row;
    }
    return -1;
}

// The card's buttons are areas worked out by the delegate, not widgets that could be found and
// clicked, so the mouse is aimed at the rectangle the delegate gives. The row must exist; callers
// check the result of rowOf first.
void clickCard(BinPane* bin, int row, bool purge) {
    QListView* list = bin->recordList();
    const QModelIndex index = list->model()->index(row, 0);
    // Comes before visualRect, which is in viewport coordinates: a card outside the visible part
    // could not be hit by the click.
    list->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(index);
    // The cast is unchecked and holds only while the list shows this model directly; a proxy model
    // in between would break it.
    const auto* model = static_cast<RecordTableModel<BinItem>*>(list->model());
    const BinCardDelegate::Geometry g = bin->cardDelegate()->geometry(option, model->record(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, (purge ? g.purge : g.restore).center());
}

} // namespace

class TestRefillsBinScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void historyReadsPastWeeksFromTheStore();
    // Before the devices synchronise below, so the pictures show the chips.
    void screenshots_data();
    void screenshots();
    void deletedClientThroughTheBin();

private:
    std::unique_ptr<Sandbox> m_demo;
    // Lives as long as the test object, so the directory is still there when cleanupTestCase ends
    // the redirection.
    QTemporaryDir m_storeDir;
};

void TestRefillsBinScreens::initTestCase() {
    isolateTestEnvironment("test_refills_bin_screens");
    installTranslations(QLocale(QStringLiteral("en")));
    // Set before the first page is opened, so the test does not write to a user's own store.
    RefillsDatabase::setDirectoryForTesting(m_storeDir.path());
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY(m_demo->started());
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_refills_bin_screens"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(api->setApiKey(QString::fromUtf8(m_demo->key)));
}

void TestRefillsBinScreens::cleanupTestCase() {
    ServiceRegistry::instance().clear();
    RefillsDatabase::setDirectoryForTesting({});
    m_demo.reset();
}

void TestRefillsBinScreens::historyReadsPastWeeksFromTheStore() {
    const RefillWeek current = RefillWeek::current();
    const RefillWeek twoBack = current.addWeeks(-2);
    // Declared outside the block, because it is compared after the first page is gone.
    QString firstWrite;
    {
        // The block destroys this page at its end. The second visit gets a new pane and
        // controller, so the week cannot come from what the first pane held in memory.
        PanePage page(QStringLiteral("/refills"));
        page.resize(1100, 700);
        page.show();
        auto* history = qobject_cast<RefillsHistoryPane*>(page.pane());
        RefillsHistoryController* controller = history->controller();
        QVERIFY(idle(controller->loadState()));
        // A finished load may also have ended in an error or an empty pane, so the wait alone
        // proves nothing about the content.
        QCOMPARE(history->statusPane()->body(), StatusPane::Body::content);
        QCOMPARE(*controller->selectedWeek(), current);
        // The synchronisation brought the finished demo weeks into the store.
        firstWrite = storedAt(twoBack);
        QVERIFY(!firstWrite.isEmpty());
        controller->goToWeek(twoBack);
        QVERIFY(idle(controller->loadState()));
        QVERIFY(controller->hasContent());
    }
    QTest::qWait(20); // a later write would carry a later time
    PanePage page(QStringLiteral("/refills"));
    page.show();
    RefillsHistoryController* controller = qobject_cast<RefillsHistoryPane*>(page.pane())->controller();
    QVERIFY(idle(controller->loadState()));
    // The same steps as on the first visit; only the source of the week should differ.
    controller->goToWeek(twoBack);
    QVERIFY(idle(controller->loadState()));
    QVERIFY(controller->hasContent());
    // Read, not fetched again: the stored row was not rewritten.
    QCOMPARE(storedAt(twoBack), firstWrite);
}

void TestRefillsBinScreens::deletedClientThroughTheBin() {
    // The screenshots before this leave the language of their last row, while the notices below
    // are compared in English.
    installTranslations(QLocale(QStringLiteral("en")));
    ApiService* api = ServiceRegistry::instance().find<ApiService>();
    const QString id = QStringLiteral("client-e2e-bin");
    runTask(
        api->createClient({id, QStringLiteral("Zz Bin Test"), QStringLiteral("1 rue du Test"), std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    // Created while the client still exists, so that deleting the client takes the machine along.
    runTask(api->createMachine({QStringLiteral("SN-E2E-BIN"), std::nullopt, id, std::nullopt}));
    runTask(api->deleteClient(id));

    PanePage page(QStringLiteral("/bin"));
    page.resize(1100, 800);
    page.show();
    auto* bin = qobject_cast<BinPane*>(page.pane());
    QVERIFY(idle(bin->controller()->loadState()));
    bin->controller()->selectKind(1); // clients
    // Kept for the whole test and read after several reloads, so the pane must go on using the
    // same model object.
    QAbstractItemModel* cards = bin->recordList()->model();
    int row = rowOf(cards, QStringLiteral("Zz Bin Test"));
    QVERIFY(row >= 0);
    // A copy, since the rows change below while the purge still needs this item.
    const BinItem binned = static_cast<RecordTableModel<BinItem>*>(cards)->record(row);
    QCOMPARE(binned.cascadedItems.size(), 1);
    QCOMPARE(binned.cascadedItems.first().name, QStringLiteral("SN-E2E-BIN"));

    // Devices have not synchronised since: the purge is held back, and the
    // server refuses it when asked anyway.
    QVERIFY(!binned.allDevicesSynced);
    Notices::resetRecord();
    // Goes through the controller, not the card, because the point here is the server's answer and
    // not the button. The refusal, HTTP 409, arrives as a notice.
    runTask(bin->controller()->purgeItem(QStringLiteral("clients"), binned));
    QVERIFY(Notices::lastText().startsWith(QStringLiteral("Error: ApiException: 409 - ")));

    // Restore brings the client and its machine back.
    scriptedQuestions().answerNext(true);
    // The answer is queued beforehand, because the click brings up the confirmation.
    clickCard(bin, row, false);
    QVERIFY(QTest::qWaitFor([] { return Notices::lastText() == QStringLiteral("Item restored"); }, 10000));
    QVERIFY(idle(bin->controller()->loadState()));
    QCOMPARE(rowOf(cards, QStringLiteral("Zz Bin Test")), -1);
    const QList<Client> clients = runTask(api->getClients());
    // Being in the list is not enough, as it can hold deleted clients too; the flag has to be off
    // as well.
    QVERIFY(std::any_of(clients.begin(), clients.end(),
                        [&](const Client& c) { return c.clientId == id && !c.isDeleted(); }));
    // The machine that went with it is back too, still at that client.
    const QList<Machine> machines = runTask(api->getMachines());
    QVERIFY(std::any_of(machines.begin(), machines.end(), [&](const Machine& m) {
        return m.serialNumber == QLatin1String("SN-E2E-BIN") && !m.isDeleted() && m.clientId == id;
    }));

    // Deleted again, then every device synchronises: the purge goes through.
    runTask(api->deleteClient(id));
    for (const SyncStatusEntry& device : runTask(api->getSyncStatus())) {
        // Reports each known device as synchronised by a direct request, in place of the real
        // devices. A device without a name is sent with an empty one.
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("employeeId"), device.employeeId},
                                      {QStringLiteral("deviceName"), device.deviceName.value_or(QString())}})
                .toJson();
        QCOMPARE(m_demo->api("POST", QStringLiteral("/admin/sync-status"), body).status, 200);
    }
    QTest::qWait(1100); // synchronised strictly after the deletion
    // The deletion and the synchronisation went past the pane, so it has to be told to load again.
    bin->controller()->reload();
    QVERIFY(idle(bin->controller()->loadState()));
    // Searched anew, since row numbers from before the reload no longer mean anything.
    row = rowOf(cards, QStringLiteral("Zz Bin Test"));
    QVERIFY(row >= 0);
    // The opposite of the first check: only the synchronisation in between makes the purge
    // possible.
    QVERIFY(static_cast<RecordTableModel<BinItem>*>(cards)->record(row).allDevicesSynced);
    scriptedQuestions().answerNext(true);
    clickCard(bin, row, true);
    // Waits for this exact text, so the earlier "Item restored" notice cannot end the wait.
    QVERIFY(QTest::qWaitFor([] { return Notices::lastText() == QStringLiteral("Item permanently deleted"); },
                            10000));
    QVERIFY(idle(bin->controller()->loadState()));
    QCOMPARE(rowOf(cards, QStringLiteral("Zz Bin Test")), -1);
}

// Each row sets a language and light or dark, the two values that the test fetches.
void TestRefillsBinScreens::screenshots_data() {
    addLookRows();
}

void TestRefillsBinScreens::screenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    // Applied before a page is built, so its texts and colours are right from the start.
    applyLook(language, dark);
    // The row's tag goes into the file names, so the pictures of one look do not overwrite those
    // of another.
    const QString suffix = QString::fromLatin1(QTest::currentDataTag());

    {
        PanePage page(QStringLiteral("/refills"));
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        RefillsHistoryController* controller = qobject_cast<RefillsHistoryPane*>(page.pane())->controller();
        QVERIFY(idle(controller->loadState()));
        // A past week full of visits, with its first visited client picked.
        const RefillWeek past = RefillWeek::current().addWeeks(-1);
        controller->goToWeek(past);
        QVERIFY(idle(controller->loadState()));
        auto* rows = page.findChild<QListView*>(QStringLiteral("refillRows"));
        const auto* model = static_cast<RecordTableModel<RefillHistoryRow>*>(rows->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            // The list mixes kinds of rows, so the kind is checked before the client's visits are
            // looked at. A client without visits would leave little to show in the picture.
            if (model->record(row).kind == RefillHistoryRow::Kind::client &&
                !model->record(row).client.visits.isEmpty()) {
                controller->select(model->record(row).selection());
                break;
            }
        }
        // Lets the updates queued by the selection run before the page is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(page.grab().save(screenshotPath(QStringLiteral("refills_") + suffix)));
    }
    {
        // The Trends tab over the demo weeks the history's first load stored.
        PanePage page(QStringLiteral("/refills"));
        page.resize(1200, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* history = qobject_cast<RefillsHistoryPane*>(page.pane());
        QVERIFY(idle(history->controller()->loadState()));
        history->tabs()->setCurrentIndex(1);
        // The trends have a load state of their own; the wait for the history above does not cover
        // them.
        QVERIFY(idle(history->trendsController()->loadState()));
        // Keeps an empty tab from being saved as if it were a good picture.
        QVERIFY(!history->trendsController()->trends().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(page.grab().save(screenshotPath(QStringLiteral("refills_trends_") + suffix)));
    }
    {
        PanePage page(QStringLiteral("/bin"));
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* bin = qobject_cast<BinPane*>(page.pane());
        QVERIFY(idle(bin->controller()->loadState()));
        // Shows the clients, the same kind that the bin test selects.
        bin->controller()->selectKind(1);
        QCoreApplication::processEvents();
        QVERIFY(page.grab().save(screenshotPath(QStringLiteral("bin_") + suffix)));
    }
}

QTEST_MAIN(TestRefillsBinScreens)
#include "test_refills_bin_screens.moc"
