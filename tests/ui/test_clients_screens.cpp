// The clients list and the client form against a loopback server: the list
// counts binned clients but hides them, filters by address and zone, shows a
// raw zone id; delete asks with two paragraphs and closes the open form;
// creating keeps the form open on the Locations tab; locations are checked
// for duplicates and renamed under their old id; an emptied phone is sent;
// the route page writes locations in order; the export writes what is shown.
#include "scripted_questions.h"
#include "clients_fixture.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/clients/client_card_delegate.h"
#include "ui/clients/client_form_content.h"
#include "ui/clients/client_form_screen.h"
#include "ui/clients/client_info_fields.h"
#include "ui/clients/clients_list_content.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/csv_export.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Tests the clients list, its side form and the separate form page by simulating a user's input,
// then reading both the widgets and the requests that reached the server. init() restores the
// usual answers, the base clients and a new ApiService, so a test may change them freely. A
// created client joins m_clients and appears in the next GET, while PUT and DELETE get a plain
// success that leaves the array alone; tests of those look at the request sent and at the widgets.
// The side form writes a location at once, whereas the form page holds location changes back until
// the save.
class TestClientsScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listCountsBinnedClientsButHidesThem();
    void searchAndZoneFilterCombine();
    void deleteAsksThenClosesTheOpenForm();
    void keyboardReachesTheDrawnDelete();
    void ctrlFFocusesTheSearch();
    void createKeepsTheFormOnTheLocationsTab();
    void duplicateLocationIsRefused();
    void renameSendsTheOldId();
    void emptiedPhoneIsSent();
    void validationStopsTheSave();
    void routePageWritesLocationsInOrder();
    void exportWritesTheShownRows();
    void screenshots_data();
    void screenshots();

private:
    std::unique_ptr<PanePage> openList();
    ClientsListContent* list(PanePage& page) { return qobject_cast<ClientsListContent*>(page.pane()); }
    // Returns false if progress is still shown after 5 seconds. What the load brought is left to
    // the checks that follow, such as the one on the status pane's body.
    bool waitLoaded(ClientsListContent* pane) {
        return QTest::qWaitFor([pane] { return !pane->loadState()->showsProgress(); }, 5000);
    }
    // Null if no form opened or if it did not finish loading in time; a test must verify it before
    // use.
    ClientFormContent* openFormOn(PanePage& page, int row);
    QStringList writes() const;
    // The body of the last request that is not a GET.
    QJsonObject lastWriteBody() const;
    // Called from init() and not once for the whole run, because a test may install a handler of
    // its own, as keyboardReachesTheDrawnDelete() does.
    void answerAsUsual();

    FakeHttpServer m_server;
    // The handler reaches this through its captured this, so a GET reflects the array at the time
    // of the request, not at the time the handler was set.
    QJsonArray m_clients;
};

void TestClientsScreens::initTestCase() {
    isolateTestEnvironment("test_clients_screens");
    installTranslations(QLocale(QStringLiteral("en")));
}

void TestClientsScreens::answerAsUsual() {
    m_server.setHandler([this](const RecordedRequest& r) -> FakeResponse {
        // Paths are matched by their ending, so the /api prefix of the base URL plays no part
        // here.
        const QByteArray path = QByteArray::fromPercentEncoding(r.path);
        if (r.method == "GET" && path.endsWith("/admin/clients"))
            return {200, bytes(m_clients)};
        if (r.method == "GET" && path.endsWith("/admin/zones"))
            return {200, bytes(kZones)};
        if (r.method == "GET" && path.endsWith("/admin/visits"))
            return {200, bytes(kVisits)};
        // Must come before the general POST case below, which would echo the client without
        // keeping it; the refresh after a creation would then not list it.
        if (r.method == "POST" && path.endsWith("/admin/clients")) {
            QJsonObject created = QJsonDocument::fromJson(r.body).object();
            m_clients.append(created);
            return {201, QJsonDocument(created).toJson()};
        }
        // A new location is echoed as created but not stored under its client, so a later GET does
        // not return it.
        if (r.method == "POST")
            return {201, r.body};
        // Whatever is left, PUT and DELETE among it, succeeds without touching m_clients.
        return {200, "{}"};
    });
}

void TestClientsScreens::init() {
    answerAsUsual();
    m_clients = baseClients();
    m_server.clear();
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_clients"))), true);
    runTask(api->init(
        Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl(QStringLiteral("/api"))}})));
    // Without a reset, a wait for "Client updated" could be met by the notice of an earlier test.
    Notices::resetRecord();
    scriptedQuestions().clear();
    scriptedQuestions().clear();
}

void TestClientsScreens::cleanup() {
    // By now the test's own page has been destroyed, so no open page loses its services here.
    ServiceRegistry::instance().clear();
    scriptedQuestions().clear();
    scriptedQuestions().clear();
}

std::unique_ptr<PanePage> TestClientsScreens::openList() {
    auto page = std::make_unique<PanePage>(QStringLiteral("/clients"));
    page->resize(1280, 760);
    page->show();
    return page;
}

ClientFormContent* TestClientsScreens::openFormOn(PanePage& page, int row) {
    ClientsListContent* pane = list(page);
    QListView* view = pane->listView();
    // A card is an item of the view and not a widget, so the click goes to the viewport, at the
    // rectangle the card was laid out in. The list must have loaded by then.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
    auto* form = qobject_cast<ClientFormContent*>(pane->form());
    if (form)
        return QTest::qWaitFor([form] { return !form->isLoading(); }, 5000) ? form : nullptr;
    return form;
}

QStringList TestClientsScreens::writes() const {
    QStringList lines;
    // Refreshes send GETs in the background, so these are dropped. What is left keeps its order of
    // arrival, which lets a test assert the order of the writes too.
    for (const RecordedRequest& r : m_server.requests())
        if (r.method != "GET")
            lines.append(requestLine(r));
    return lines;
}

QJsonObject TestClientsScreens::lastWriteBody() const {
    // Searches from the end, since a refresh can add GETs after the write. With no write on record
    // the result is an empty object.
    for (qsizetype i = m_server.requests().size() - 1; i >= 0; --i)
        if (m_server.requests().at(i).method != "GET")
            return QJsonDocument::fromJson(m_server.requests().at(i).body).object();
    return {};
}

void TestClientsScreens::listCountsBinnedClientsButHidesThem() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    QCOMPARE(pane->statusPane()->body(), StatusPane::Body::content);
    // The three clients shown plus the binned one.
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("clientsCountBadge"))->text(), QStringLiteral("4"));
    QAbstractItemModelTester tester(pane->listView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList shown;
    for (const Client& c : pane->shownClients())
        shown.append(c.name);
    // The order ignores case: by character codes "bravo" would come after "Café", since capitals
    // sort before small letters.
    QCOMPARE(shown, (QStringList{"Acme", "bravo", "Café"}));
    // The row's text is what a screen reader says: the raw id of an unknown
    // zone, the frequency, the counts, the completion tooltips.
    const QString acme = pane->listView()->model()->index(0, 0).data().toString();
    QVERIFY2(acme.contains(QStringLiteral("Nord • 5 j/sem")), qPrintable(acme));
    QVERIFY2(acme.contains(QStringLiteral("1 location")) && acme.contains(QStringLiteral("4 machines")),
             qPrintable(acme));
    QVERIFY2(acme.contains(QStringLiteral("GPS")), qPrintable(acme));
    const QString cafe = pane->listView()->model()->index(2, 0).data().toString();
    // Café's zone is not among the loaded ones; the dash stands where Acme has its "5 j/sem".
    QVERIFY2(cafe.contains(QStringLiteral("zone-gone • -")), qPrintable(cafe));
    // The zone filter offers all zones first, then the loaded ones.
    auto* zones = page->findChild<QComboBox*>(QStringLiteral("zoneFilter"));
    // "All zones" and the two loaded zones; Café's zone-gone gets no entry of its own.
    QCOMPARE(zones->count(), 3);
    QCOMPARE(zones->itemText(0), QStringLiteral("All zones"));
}

void TestClientsScreens::searchAndZoneFilterCombine() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    QAbstractItemModelTester tester(pane->listView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto* search = page->findChild<QLineEdit*>(QStringLiteral("clientSearch"));
    // Matches "12 RUE de la Paix" and "Rue du Port", so case does not count. The result is read
    // right after the last key, so the filter has to act without a delay.
    QTest::keyClicks(search, QStringLiteral("rue"));
    QCOMPARE(pane->shownClients().size(), 2); // bravo by its address, Café by its address
    auto* zones = page->findChild<QComboBox*>(QStringLiteral("zoneFilter"));
    zones->setCurrentIndex(1);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the test
    // sends it itself.
    Q_EMIT zones->activated(1);
    // Entry 1 is Nord: bravo is in it, Café is not. Search and zone must both hold, otherwise
    // Acme, which is also in Nord, would be back.
    QCOMPARE(pane->shownClients().size(), 1);
    QCOMPARE(pane->shownClients().first().name, QStringLiteral("bravo"));
    // Adds to the text already typed, making "ruezzz", which matches nothing.
    QTest::keyClicks(search, QStringLiteral("zzz"));
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("clientsEmptyText"))->isVisible());
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("clientsEmptyText"))->text(),
             QStringLiteral("No results for this search"));
}

void TestClientsScreens::deleteAsksThenClosesTheOpenForm() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    // Opened on the very client about to be deleted, because closing that form is part of what is
    // tested.
    QVERIFY(openFormOn(*page, 0));
    QVERIFY(pane->form());

    // No: nothing is sent.
    scriptedQuestions().answerNext(false);
    QListView* view = pane->listView();
    // The button is painted by the delegate, so there is no widget to find and its place is
    // computed from the card's rectangle. This is done with the form already open, as opening it
    // can change the card's size. The result still holds for the second click, because a refusal
    // leaves the list as it was.
    const QRect del = ClientCardDelegate::deleteButtonRect(view->visualRect(view->model()->index(0, 0)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, del.center());
    QTRY_COMPARE(scriptedQuestions().askedCount(), 1);
    QCOMPARE(scriptedQuestions().lastRequest().title, QStringLiteral("Confirm deletion"));
    // The client's name is put into the question, and the blank line sets the warning about
    // machines and locations apart as a second paragraph.
    QCOMPARE(scriptedQuestions().lastRequest().message,
             QStringLiteral("Are you sure you want to delete the client \"Acme\"?\n\n"
                            "This will also delete all associated machines and locations."));
    QCOMPARE(scriptedQuestions().lastRequest().confirmText, QStringLiteral("Delete"));
    QCOMPARE(writes(), QStringList());
    QVERIFY(pane->form());

    scriptedQuestions().answerNext(true);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, del.center());
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Client deleted"));
    QCOMPARE(writes(), QStringList{"DELETE /api/admin/clients/client-acme"});
    QVERIFY(!pane->form());
    // The column is hidden, not removed, so findChild() still finds it once the form is gone.
    QVERIFY(!page->findChild<QWidget*>(QStringLiteral("clientFormColumn"))->isVisible());
}

void TestClientsScreens::keyboardReachesTheDrawnDelete() {
    // Replaces the usual answers for this test: a deletion fails with a 500, and zones and visits
    // come back empty. It must be set before the page opens, since the first load already uses it.
    m_server.setHandler([this, previous = m_clients](const RecordedRequest& r) -> FakeResponse {
        const QByteArray path = QByteArray::fromPercentEncoding(r.path);
        if (r.method == "DELETE")
            return {500, R"({"error":"refused"})"};
        if (path.endsWith("/admin/clients"))
            return {200, bytes(m_clients)};
        return {200, "[]"};
    });
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    QListView* view = pane->listView();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 0));
    scriptedQuestions().answerNext(true);
    // Delete on the focused list does for the current card, here bravo in row 1, what a click on
    // the painted button does for the mouse.
    QTest::keyClick(view, Qt::Key_Delete);
    // Compares the start of the text, which leaves the wording after the status code open.
    QTRY_VERIFY(Notices::lastText().startsWith(QStringLiteral("Error: ApiException: 500")));
    QCOMPARE(writes(), QStringList{"DELETE /api/admin/clients/client-bravo"});
    // Enter opens the current card's form, Enter again closes it.
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(pane->form());
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!pane->form());
}

void TestClientsScreens::ctrlFFocusesTheSearch() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    // Shortcuts go to the active window, so a key sequence sent before activation could be lost.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    // Puts the focus elsewhere first, so that a search field focused from the start cannot pass
    // the test.
    pane->listView()->setFocus();
    // The platform's own Find shortcut, Ctrl+F on Windows and Linux.
    QTest::keySequence(page.get(), QKeySequence::Find);
    QTRY_VERIFY(page->findChild<QLineEdit*>(QStringLiteral("clientSearch"))->hasFocus());
}

void TestClientsScreens::createKeepsTheFormOnTheLocationsTab() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("newClientButton")), Qt::LeftButton);
    auto* form = qobject_cast<ClientFormContent*>(pane->form());
    QVERIFY(form);
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 5000));
    // Locations are written under a client's id, which a client not yet saved does not have on the
    // server; at this stage the form offers no tabs.
    QVERIFY(!form->tabs()->tabBar()->isVisible());
    form->fields()->nameEdit()->setText(QStringLiteral("Zeta Ltée"));
    QTest::keyClicks(form->fields()->addressEdit(), QStringLiteral("5 rue Neuve"));
    // Blank on purpose: on creation a phone made of spaces is left out of the body, whereas
    // emptiedPhoneIsSent() shows that a stored phone is cleared by sending an empty string.
    QTest::keyClicks(form->fields()->phoneEdit(), QStringLiteral("   "));
    QTest::mouseClick(form->fields()->primaryButton(), Qt::LeftButton);
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Client created"));
    QCOMPARE(writes(), QStringList{"POST /api/admin/clients"});
    const QJsonObject body = lastWriteBody();
    // The id is made from the name: lower case, é reduced to e and the space dropped, so "Zeta
    // Ltée" gives client-zetaltee.
    QCOMPARE(body.value("client_id").toString(), QStringLiteral("client-zetaltee"));
    QVERIFY(!body.contains("phone"));
    // The quiet refresh lists the new client; the same form stays, editing it.
    QTRY_COMPARE(pane->shownClients().size(), 4);
    // Compares the pointers, so another form put in its place would fail even with the same
    // contents.
    QCOMPARE(pane->form(), form);
    QTRY_COMPARE(form->tabs()->currentIndex(), 1);
    QVERIFY(form->isEditing());
    QCOMPARE(form->fields()->primaryButton()->text(), QStringLiteral("Update"));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("clientFormTitle"))->text(),
             QStringLiteral("Edit client"));
    // A location is now written at once, under the new client.
    auto* add = form->findChild<QLineEdit*>(QStringLiteral("newLocation"));
    add->setText(QStringLiteral("1er étage"));
    QTest::keyClick(add, Qt::Key_Return);
    QTRY_COMPARE(form->locations().size(), 1);
    QCOMPARE(writes().last(), QStringLiteral("POST /api/admin/clients/client-zetaltee/locations"));
    // In a location's id the space becomes a hyphen instead of vanishing: "1er étage" gives
    // 1er-etage, placed after the client's id.
    QCOMPARE(form->locations().first().locationId, std::optional<QString>("site:client-zetaltee:1er-etage"));
    // A successful add empties the field; a refused one keeps its text, as
    // duplicateLocationIsRefused() checks.
    QVERIFY(add->text().isEmpty());
}

void TestClientsScreens::duplicateLocationIsRefused() {
    auto page = openList();
    QVERIFY(waitLoaded(list(*page)));
    ClientFormContent* form = openFormOn(*page, 0);
    QVERIFY(form);
    auto* add = form->findChild<QLineEdit*>(QStringLiteral("newLocation"));
    // Differs from the stored Hall in case and outer spaces alone, so the comparison has to ignore
    // both.
    QTest::keyClicks(add, QStringLiteral(" HALL "));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("addLocationButton")), Qt::LeftButton);
    // There is no wait here: the refusal has to happen during the click, with no request sent, and
    // the typed text stays for the user to correct.
    QCOMPARE(Notices::lastText(), QStringLiteral("Description"));
    QCOMPARE(form->locations().size(), 1);
    QCOMPARE(add->text(), QStringLiteral(" HALL "));
    QCOMPARE(writes(), QStringList());
}

void TestClientsScreens::renameSendsTheOldId() {
    auto page = openList();
    QVERIFY(waitLoaded(list(*page)));
    ClientFormContent* form = openFormOn(*page, 0);
    QVERIFY(form);
    form->tabs()->setCurrentIndex(1);
    auto* edit = form->findChild<QLineEdit*>(QStringLiteral("locationEdit"));
    QVERIFY(edit);
    // Without this the keys would add to the old description instead of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Lobby Est"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(form->locations().first().description, QStringLiteral("Lobby Est"));
    // The path addresses the location by the id the server knows, and the id made from the new
    // description travels in the body. With the new id in the path, the server would have nothing
    // to match it to.
    QCOMPARE(writes(), QStringList{"PUT /api/admin/clients/client-acme/locations/site:client-acme:hall"});
    const QJsonObject body = lastWriteBody();
    QCOMPARE(body.value("location_id").toString(), QStringLiteral("site:client-acme:lobby-est"));
    QCOMPARE(body.value("description").toString(), QStringLiteral("Lobby Est"));
    // The form's own entry has to take the new id as well, because a later write for this location
    // has to be addressed by it.
    QCOMPARE(form->locations().first().locationId, std::optional<QString>("site:client-acme:lobby-est"));
}

void TestClientsScreens::emptiedPhoneIsSent() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    ClientFormContent* form = openFormOn(*page, 0);
    QVERIFY(form);
    // Shows that there is a stored phone to clear; otherwise the empty string below would prove
    // nothing.
    QCOMPARE(form->fields()->phoneEdit()->text(), QStringLiteral("+230 5111"));
    form->fields()->phoneEdit()->clear();
    form->fields()->emailEdit()->clear();
    QTest::mouseClick(form->fields()->primaryButton(), Qt::LeftButton);
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Client updated"));
    QCOMPARE(writes(), QStringList{"PUT /api/admin/clients/client-acme"});
    const QJsonObject body = lastWriteBody();
    // Compared as a QJsonValue because a missing key yields an undefined value, which differs from
    // an empty string; toString() would turn both into the same empty text.
    QCOMPARE(body.value("phone"), QJsonValue(QString()));
    QCOMPARE(body.value("email"), QJsonValue(QString()));
    // A field the user did not touch is sent as well, so the body carries the zone along with the
    // cleared values.
    QCOMPARE(body.value("zone_id").toString(), QStringLiteral("zone-nord"));
    // Saved: the form closes and the list reloads.
    QTRY_VERIFY(!pane->form());
}

void TestClientsScreens::validationStopsTheSave() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    ClientFormContent* form = openFormOn(*page, 0);
    QVERIFY(form);
    // Spaces alone count as empty. Both messages are expected after a single attempt, so the check
    // must not stop at the first wrong field.
    form->fields()->nameEdit()->setText(QStringLiteral("   "));
    form->fields()->addressEdit()->setPlainText(QStringLiteral(" "));
    // Return in the name field starts a save just as the button does.
    QTest::keyClick(form->fields()->nameEdit(), Qt::Key_Return);
    QCOMPARE(form->fields()->nameError()->text(), QStringLiteral("Name is required"));
    QCOMPARE(form->fields()->addressError()->text(), QStringLiteral("Address is required"));
    // Name and address are made valid again so that the latitude is the one thing left to stop the
    // save.
    form->fields()->nameEdit()->setText(QStringLiteral("Acme"));
    form->fields()->addressEdit()->setPlainText(QStringLiteral("1 Quai"));
    form->fields()->latitudeEdit()->setText(QStringLiteral("abc"));
    QTest::mouseClick(form->fields()->primaryButton(), Qt::LeftButton);
    // A bad number is reported in a notice that quotes the input, unlike the two required fields,
    // whose messages appear in labels of the form.
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Error: \"abc\" is not a number"));
    QCOMPARE(writes(), QStringList());
    // The button must be usable after the failed attempt, or the user could not correct the value
    // and try again.
    QVERIFY(form->fields()->primaryButton()->isEnabled());
}

void TestClientsScreens::routePageWritesLocationsInOrder() {
    // Entry 1 of the base data is Acme, although the list shows it in row 0: the stored order is
    // not the sorted one.
    Client acme = Client::fromJson(baseClients().at(1).toObject());
    // The route takes the client as its argument, so this page is tested with no list behind it.
    PanePage page(QStringLiteral("/clients/edit"), QVariant::fromValue(acme));
    page.resize(900, 800);
    page.show();
    auto* screen = qobject_cast<ClientFormScreen*>(page.pane());
    QVERIFY(screen);
    QVERIFY(QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000));
    // Remove the stored Hall, then add "hall" again through the dialog.
    QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("locationDelete")), Qt::LeftButton);
    // The row goes at once, yet nothing is sent: the page holds the removal and the new location
    // until the save, as the empty writes() further down confirms.
    QCOMPARE(screen->rows().size(), 0);
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("addLocationButton")), Qt::LeftButton);
    QDialog* dialog = screen->locationDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add location"));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("locationDescription"));
    // Saved while still empty: the dialog shows its example text as the error and stays open, so
    // the same field can be filled in next.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("locationDialogSave")), Qt::LeftButton);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("locationDialogError"))->text(),
             QStringLiteral("E.g.: 1st Floor, Main Office"));
    QTest::keyClicks(field, QStringLiteral("hall"));
    QTest::keyClick(field, Qt::Key_Return);
    // Waits until the screen has let go of the dialog. The dialog and field pointers are not used
    // past this point, as the widgets may be gone.
    QTRY_VERIFY(!screen->locationDialog());
    QCOMPARE(screen->rows().size(), 1);
    QCOMPARE(writes(), QStringList());

    QTest::mouseClick(screen->fields()->primaryButton(), Qt::LeftButton);
    QTRY_COMPARE(Notices::lastText(), QStringLiteral("Client updated"));
    // The order matters because the removed Hall and the added "hall" share the id
    // site:client-acme:hall. With the POST first, the new location would clash with the stored
    // one, or the DELETE that follows would take the new one away.
    QCOMPARE(writes(), (QStringList{"PUT /api/admin/clients/client-acme",
                                    "DELETE /api/admin/clients/client-acme/locations/site:client-acme:hall",
                                    "POST /api/admin/clients/client-acme/locations"}));
    const QJsonObject created = lastWriteBody();
    QCOMPARE(created.value("location_id").toString(), QStringLiteral("site:client-acme:hall"));
    // The description keeps its case as typed, so "hall" replaces "Hall" even though the id made
    // from both is the same.
    QCOMPARE(created.value("description").toString(), QStringLiteral("hall"));
}

void TestClientsScreens::exportWritesTheShownRows() {
    auto page = openList();
    ClientsListContent* pane = list(*page);
    QVERIFY(waitLoaded(pane));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("clientSearch")), QStringLiteral("rue"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clients.csv"));
    // Takes the place of the file dialog: the path is queued before the click that asks for it.
    scriptedQuestions().chooseNext(path);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("exportCsvButton")), Qt::LeftButton);
    // Read straight after the click, so the export must have written its data by the time the
    // click returns.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of names
    // such as Café. mid(3) cuts its three bytes off so that the first line compares cleanly.
    QVERIFY(data.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = data.mid(3).split('\n');
    // Lines end in CR LF; splitting at LF leaves the CR at the end of the expected texts.
    QCOMPARE(lines.at(0),
             QByteArray("Id,Name,Address,Zone,Visit frequency,Phone,Email,Latitude,Longitude,Locations,Machines\r"));
    // After the zone come six empty fields, from visit frequency to locations, then 0 machines:
    // without machines the column holds a number, without locations it stays empty.
    QCOMPARE(lines.at(1), QByteArray("client-bravo,bravo,12 RUE de la Paix,Nord,,,,,,,0\r"));
    // A zone no loaded zone has keeps its id, for the import to name it.
    QCOMPARE(lines.at(2), QString::fromUtf8("client-cafe,Café,Rue du Port,zone-gone,,,,,,,0\r").toUtf8());
    QCOMPARE(lines.size(), 4); // the two shown rows and the final line end
    QVERIFY(Notices::lastText().startsWith(QStringLiteral("Exported to")));
}

void TestClientsScreens::screenshots_data() {
    addLookRows();
}

// The list with a client's form open, and the form of a new client on its
// own route, for a look by eye.
void TestClientsScreens::screenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    applyLook(language, dark);
    const QString suffix = QString::fromLatin1(QTest::currentDataTag());
    {
        // The page lives in this block alone, so it is destroyed before the form page below is
        // opened.
        auto page = openList();
        QVERIFY(waitLoaded(list(*page)));
        QVERIFY(openFormOn(*page, 0));
        // Lets pending layout and paint events run, so that the picture shows the form in its
        // final place.
        QCoreApplication::processEvents();
        QVERIFY(page->grab().save(screenshotPath(QStringLiteral("clients_list_") + suffix)));
        auto* form = qobject_cast<ClientFormContent*>(list(*page)->form());
        form->tabs()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QVERIFY(page->grab().save(screenshotPath(QStringLiteral("clients_locations_") + suffix)));
    }
    {
        Client acme = Client::fromJson(baseClients().at(1).toObject());
        PanePage page(QStringLiteral("/clients/edit"), QVariant::fromValue(acme));
        page.resize(900, 820);
        page.show();
        auto* screen = qobject_cast<ClientFormScreen*>(page.pane());
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000));
        QCoreApplication::processEvents();
        QVERIFY(page.grab().save(screenshotPath(QStringLiteral("client_form_page_") + suffix)));
    }
    // Both settings apply to the whole application, so they are put back to what the tests
    // comparing English texts expect.
    Theme::apply(*qApp, Theme::Mode::Light);
    installTranslations(QLocale(QStringLiteral("en")));
}

// Slots run in declaration order, with init() and cleanup() around each test and each data row, so
// the picture rows also start from fresh clients.
QTEST_MAIN(TestClientsScreens)
#include "test_clients_screens.moc"
