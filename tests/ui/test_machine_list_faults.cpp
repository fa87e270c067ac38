// The machines list's faults as a user meets them on screen: the trash icon
// that also opened the form, a screen reader without Delete, cleared choices
// that sent nothing, a choice the lists lack shown as "None", a filter left
// on a vanished record, the list lost during a reload, cards wider than the
// list beside the form.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "machine_screens_data.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/app/dashboard_screen.h"
#include "ui/machines/machine_card_delegate.h"
#include "ui/machines/machine_form_content.h"
#include "ui/machines/machines_list_content.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

// Each test opens the machines page against a loopback server that answers from m_data. init()
// restores data, clock, language, theme and service before every test and data row, so a test may
// edit m_data freely, but must do so before the load that should see it.
class TestMachineListFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void trashIconOnlyAsksToDelete();
    void screenReaderReachesACardsDelete();
    void clearedChoicesAreSentAsNull();
    void formShowsAChoiceTheListsLack();
    void vanishedFilterShowsAllAndFiltersNothing_data();
    void vanishedFilterShowsAllAndFiltersNothing();
    void keyboardDeleteKeepsTheListAndMovesToTheNextCard();
    void cardsFitTheListBesideTheForm_data();
    void cardsFitTheListBesideTheForm();

private:
    FakeHttpServer m_server;
    Data m_data;
};

void TestMachineListFaults::initTestCase() {
    isolateTestEnvironment("test_machine_list_faults");
    // The handler reads m_data when a request arrives, so records changed between two loads show
    // up in the second. It is set once and survives the m_server.clear() of each init().
    m_server.setHandler([this](const RecordedRequest& request) { return answerMachineScreens(m_data, 200, request); });
}

void TestMachineListFaults::init() {
    installTranslations(QLocale(QStringLiteral("en")));
    Theme::apply(*qApp, Theme::Mode::Light);
    // A fixed time keeps anything that depends on today's date from changing the outcome;
    // cleanup() undoes it.
    Clock::fix(QDateTime(QDate(2026, 5, 13), QTime(10, 0)));
    m_data = demoData();
    m_server.clear();
    // The service must be registered and initialised with the loopback address before a test
    // builds its page, which receives only a route.
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_machine_faults"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl(QStringLiteral("/api"))}})));
    Notices::resetRecord();
    scriptedQuestions().clear();
}

void TestMachineListFaults::cleanup() {
    ServiceRegistry::instance().clear();
    Clock::reset();
}

namespace {
// Where a shown card draws its delete button, in the list's viewport.
QRect trashOf(MachinesListContent* pane, int row) {
    QListView* list = pane->listView();
    QStyleOptionViewItem option;
    // initFrom() also sets the rectangle to the whole viewport, so the card's own rectangle is
    // assigned after it. The other way round, the button would be placed as if the card filled the
    // list.
    option.initFrom(list->viewport());
    option.rect = list->visualRect(list->model()->index(row, 0));
    // The same row indexes the model and shownMachines(), so this relies on both keeping one
    // order, and the row must exist in both.
    return pane->cardDelegate()->geometry(option, pane->shownMachines().at(row)).deleteButton;
}
} // namespace

void TestMachineListFaults::trashIconOnlyAsksToDelete() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    QWidget* viewport = pane->listView()->viewport();

    // The trash of a closed card asks, and opens nothing.
    scriptedQuestions().answerNext(false);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, trashOf(pane, 0).center());
    // askedCount() adds up over the whole test: each click on a trash icon must raise it by
    // exactly one, to 1, 2 and then 3.
    QTRY_COMPARE(scriptedQuestions().askedCount(), 1);
    QCOMPARE(scriptedQuestions().lastRequest().message, QStringLiteral("Are you sure you want to delete this item? AB-1?"));
    QVERIFY(pane->form() == nullptr);
    QCOMPARE(pane->selectedSerial(), std::optional<QString>());

    // The card itself opens the form.
    const QRect card = pane->listView()->visualRect(pane->listView()->model()->index(0, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(card.left() + 80, card.center().y()));
    QCOMPARE(pane->selectedSerial(), std::optional<QString>(QStringLiteral("AB-1")));
    // A QPointer turns null when the form is destroyed. If a click replaced the form, the
    // comparisons below would set the new form against null and fail, even if the new one happened
    // to get the old address.
    QPointer<MachineFormContent> form = pane->form();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    auto* serial = form->findChild<QLineEdit*>(QStringLiteral("serialInput"));
    serial->setText(QStringLiteral("AB-1-typed"));

    // The trash of the open card, answered no: the form and its edit stay.
    scriptedQuestions().answerNext(false);
    // The button's place is worked out again, because the open form takes width from the list and
    // the cards move with it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, trashOf(pane, 0).center());
    QTRY_COMPARE(scriptedQuestions().askedCount(), 2);
    QCOMPARE(pane->form(), form.data());
    QCOMPARE(serial->text(), QStringLiteral("AB-1-typed"));
    // Another card's trash does not switch the form either.
    scriptedQuestions().answerNext(false);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, trashOf(pane, 1).center());
    QTRY_COMPARE(scriptedQuestions().askedCount(), 3);
    QCOMPARE(scriptedQuestions().lastRequest().message, QStringLiteral("Are you sure you want to delete this item? xab?"));
    QCOMPARE(pane->form(), form.data());
}

void TestMachineListFaults::screenReaderReachesACardsDelete() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1200, 700);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    // The list is read as a screen reader reads it, through Qt's accessibility interfaces: the
    // list, then a card, then the card's actions. Child numbers follow the rows, so child 1 is
    // xab, and four children stand for the four machines shown.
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
    scriptedQuestions().answerNext(false);
    actions->doAction(QStringLiteral("Delete"));
    QTRY_COMPARE(scriptedQuestions().askedCount(), 1);
    QCOMPARE(scriptedQuestions().lastRequest().message, QStringLiteral("Are you sure you want to delete this item? xab?"));
    QVERIFY(pane->form() == nullptr);
    // Edit runs only after the refused deletion, so the null form checked above shows that Delete
    // by itself opened nothing.
    actions->doAction(QStringLiteral("Edit"));
    QCOMPARE(pane->selectedSerial(), std::optional<QString>(QStringLiteral("xab")));
}

void TestMachineListFaults::clearedChoicesAreSentAsNull() {
    PanePage page(QStringLiteral("/machines"));
    page.resize(1300, 800);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));
    pane->activateRow(0); // AB-1: type, client and location set
    MachineFormContent* form = pane->form();
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    form->findChild<QComboBox*>(QStringLiteral("machineTypeInput"))->setCurrentIndex(0);
    // Index 0 is the None entry. Putting the client on None empties the location too, which the
    // test never sets itself, and that is why location_id goes out as null below.
    form->findChild<QComboBox*>(QStringLiteral("clientInput"))->setCurrentIndex(0);
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("locationInput"))->currentText(), QStringLiteral("None"));
    // Drops the requests made while loading, so that first() below is the PUT.
    m_server.clear();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    QCOMPARE(Notices::lastText(), QStringLiteral("Updated successfully"));
    const RecordedRequest& put = m_server.requests().first();
    QCOMPARE(put.method + ' ' + put.target, QByteArray("PUT /api/admin/machines/AB-1"));
    // Compared byte for byte: a cleared choice has to be written out as null. A key left out of
    // the body would fail here, and so would another key order.
    QCOMPARE(put.body, QByteArray(R"({"serial_number":"AB-1","machine_type_id":null,"client_id":null,)"
                                  R"("location_id":null})"));
}

void TestMachineListFaults::formShowsAChoiceTheListsLack() {
    // Added before the page is built and at the front, so this machine is row 0. Its type and
    // client ids have no record in the lists the server sends.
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
    // findText() returns the first match, so a match in the last place rules out a second one.
    // With three entries it is found at index 2; a doubled mt-gone would still be found at 2, but
    // out of four.
    QCOMPARE(type->count(), 3); // None, Espresso 2000, mt-gone
    m_server.clear();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QVERIFY(QTest::qWaitFor([] { return Notices::shownCount() > 0; }, 5000));
    // Parsed before comparing, so key order plays no part here. The ids that no list knows must be
    // sent back unchanged; location_id is null because the machine was given no location.
    QCOMPARE(QJsonDocument::fromJson(m_server.requests().first().body).object(),
             (QJsonObject{{"serial_number", "LOST-1"}, {"machine_type_id", "mt-gone"}, {"client_id", "c-gone"},
                          {"location_id", QJsonValue()}}));
}

void TestMachineListFaults::vanishedFilterShowsAllAndFiltersNothing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("filtered");
    QTest::newRow("client") << "clientFilter" << "c-closed" << 1;
    QTest::newRow("type") << "typeFilter" << "mt-old" << 1;
}

void TestMachineListFaults::vanishedFilterShowsAllAndFiltersNothing() {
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

    // A reference, not a copy: removing the record here changes what the server sends at the next
    // load.
    QList<QJsonObject>& records = box == QStringLiteral("clientFilter") ? m_data.clients : m_data.types;
    const QString key = box == QStringLiteral("clientFilter") ? QStringLiteral("client_id")
                                                              : QStringLiteral("machine_type_id");
    records.removeIf([&](const QJsonObject& o) { return o[key].toString() == value; });
    pane->reload();
    QVERIFY(loaded(pane->loadState()));
    QCOMPARE(filter->currentText(), QStringLiteral("All"));
    // The entry must carry no value as well as read All: an old id left behind it could go on
    // hiding machines. With the filter gone, the list returns from one card to four.
    QVERIFY(!filter->currentData().isValid());
    QCOMPARE(pane->shownMachines().size(), 4);
    QVERIFY(pane->listView()->isVisible());
}

void TestMachineListFaults::keyboardDeleteKeepsTheListAndMovesToTheNextCard() {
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
    // Looks at the list at every change of the load state, so a brief disappearance is caught even
    // if the list is back by the end.
    connect(pane->loadState(), &LoadState::changed, this, [&] {
        if (!list->isVisible())
            listHidden = true;
    });
    scriptedQuestions().answerNext(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Item deleted successfully"));
    QVERIFY(loaded(pane->loadState()));
    QVERIFY(!listHidden);
    QCOMPARE(pane->shownMachines().size(), 3);
    // The next machine is the current card, and the keyboard is still there.
    QCOMPARE(list->currentIndex().row(), 1);
    // Deleting row 1 of rows 0 to 3 moves the old row 2 up to row 1, so the row number stays while
    // the text names another machine.
    QVERIFY(list->currentIndex().data().toString().contains(QStringLiteral("uid:mt-default:generic:default")));
    QVERIFY(list->hasFocus());

    // A plain Refresh keeps them too, showing its progress over the list.
    page.findChild<QToolButton*>(QStringLiteral("refreshButton"))->click();
    // These three checks must come straight after the click: loaded() waits for the reload to end,
    // and then there is no progress left to see.
    QVERIFY(pane->loadState()->isLoading());
    QVERIFY(list->isVisible());
    QVERIFY(pane->statusPane()->showsProgressOverlay());
    QVERIFY(loaded(pane->loadState()));
    QCOMPARE(list->currentIndex().row(), 1);
    QVERIFY(list->hasFocus());
}

void TestMachineListFaults::cardsFitTheListBesideTheForm_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1600") << 1600;
}

void TestMachineListFaults::cardsFitTheListBesideTheForm() {
    QFETCH(int, width);
    // Enough cards for the list to scroll: its scroll bar narrows it too.
    for (int i = 0; i < 40; ++i)
        m_data.machines.append(machineJson(QStringLiteral("SN-%1").arg(i), "mt-esp", "c-acme"));
    // In the dashboard, where the sidebar takes its share of the width.
    DashboardScreen screen;
    screen.resize(width, 720);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.shell()->navigateTo(Pane::machines);
    auto* pane = waitFor<MachinesListContent>(&screen);
    QVERIFY(pane != nullptr);
    QVERIFY(loaded(pane->loadState()));
    // The list is measured alone first, because nothing in this test closes the form again.
    for (bool formOpen : {false, true}) {
        if (formOpen) {
            pane->activateRow(0);
            QVERIFY(pane->form() != nullptr);
        }
        QListView* list = pane->listView();
        // The measuring waits until the list is narrower than the window, that is, until it no
        // longer has the whole width to itself.
        QTRY_VERIFY(list->width() < width);
        QTest::qWait(20); // the list lays its rows out again after the resize
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        const int right = list->viewport()->width();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QRect trash = trashOf(pane, row);
            // QRect::right() is the last pixel inside the rectangle, so it must stay below the
            // width: in a viewport 400 wide, 399 fits and 400 is cut off. Rows scrolled out of
            // view are checked as well, since only their horizontal place matters.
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

QTEST_MAIN(TestMachineListFaults)
#include "test_machine_list_faults.moc"
