// The machines screens and the home counters against the reference server
// with its demo data: a machine is added to a demo client with a temporary
// serial, then given its real serial; the badges and the home counters
// follow, and the list exported to a file reads back as shown.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/dashboard/home_texts.h"
#include "domain/l10n/translations.h"
#include "domain/machines/completion_rules.h"
#include "domain/status/load_state.h"
#include "quiet_host.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/home/counter_card.h"
#include "ui/home/home_pane.h"
#include "ui/machines/machine_form_content.h"
#include "ui/machines/machines_list_content.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/csv_export.h"
#include "ui/widgets/notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {


// Drives the machines page and the home pane against a server process, and checks that both follow
// one machine as it is created and then edited. initTestCase starts the server and registers the
// ApiService that the test body and readHome look up, so it has to run before them. The home
// counters are compared as differences from a first reading, which keeps the test independent of
// how many machines the demo data holds. After each save the test waits for the notice, then for
// the form to close, then for the list to load, and only then reads the rows.
bool loaded(LoadState* state) {
    return QTest::qWaitFor([state] { return !state->isLoading(); }, 15000);
}

// The caller takes the count before its click, so a notice with the same text as an earlier one
// still counts as new. On a timeout a placeholder comes back, not the last text, so the caller's
// comparison fails instead of matching an old notice.
QString nextNotice(int before) {
    if (!QTest::qWaitFor([before] { return Notices::shownCount() > before; }, 15000))
        return QStringLiteral("(no notice)");
    return Notices::lastText();
}

// The home pane's counters as a user reads them.
struct HomeReading {
    // The zeros remain when the pane does not load in time; the test's check that the first
    // reading has machines catches that case.
    int machines = 0;
    int temporary = 0;
    QStringList machineBadges;
};

// Builds a new pane for each reading, so no counter is carried over from an earlier one. The host
// and the services are declared before the pane and so outlive it.
HomeReading readHome() {
    QuietHost host;
    PaneServices services;
    services.api = ServiceRegistry::instance().find<ApiService>();
    services.host = &host;
    HomePane pane(services);
    pane.show();
    HomeReading reading;
    if (!loaded(pane.loadState()))
        return reading;
    reading.machines = pane.card(Pane::machines)->count();
    reading.temporary = pane.counts().temporarySerials;
    // Only the tooltip is kept from each pair, because the test compares badge texts and not their
    // places on the card.
    for (const auto& [rect, badge] : pane.card(Pane::machines)->shownBadges())
        reading.machineBadges << badge.tooltip;
    return reading;
}

} // namespace

class TestMachinesHomeScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void temporarySerialThenRealSerial();

private:
    std::unique_ptr<Sandbox> m_demo;
};

void TestMachinesHomeScreens::initTestCase() {
    isolateTestEnvironment("test_machines_home_screens");
    installTranslations(QLocale(QStringLiteral("en")));
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    // A failure here makes Qt Test skip the test functions, so they can rely on the server being
    // up.
    QVERIFY(m_demo->started());
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_machines_home_screens"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(api->setApiKey(QString::fromUtf8(m_demo->key)));
}

void TestMachinesHomeScreens::cleanupTestCase() {
    // Taken down in the reverse order of the set-up: the registry first, then the server its
    // client talks to.
    ServiceRegistry::instance().clear();
    m_demo.reset();
}

void TestMachinesHomeScreens::temporarySerialThenRealSerial() {
    ApiService* api = ServiceRegistry::instance().find<ApiService>();
    // A demo client with a site.
    std::optional<Client> client;
    for (const Client& c : runTask(api->getClients())) {
        // The list can hold deleted clients and sites. The empty check has to stand before
        // first(), which must not be called on an empty list.
        if (!c.isDeleted() && !c.locations.isEmpty() && !c.locations.first().deletedAt) {
            client = c;
            break;
        }
    }
    QVERIFY(client);
    const ClientLocation site = client->locations.first();
    const HomeReading before = readHome();
    QVERIFY(before.machines > 0);

    PanePage page(QStringLiteral("/machines"));
    page.resize(1300, 800);
    page.show();
    auto* pane = page.findChild<MachinesListContent*>();
    QVERIFY(loaded(pane->loadState()));

    // Add, with the switch off: the serial is generated from the site.
    page.findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    // This pointer is good only until the save closes the form; it is fetched again for the edit
    // below.
    MachineFormContent* form = pane->form();
    QVERIFY(form != nullptr);
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 15000));
    QVERIFY(!form->knowsSerial());
    auto* clientBox = form->findChild<QComboBox*>(QStringLiteral("clientInput"));
    // Looks the entry up by id, not by label. findData gives -1 for an id that is not in the box,
    // which would leave nothing selected.
    clientBox->setCurrentIndex(clientBox->findData(client->clientId));
    auto* locationBox = form->findChild<QComboBox*>(QStringLiteral("locationInput"));
    locationBox->setCurrentIndex(locationBox->findData(site.locationId));
    // Read before the save, because the form is gone afterwards and the new row is found by this
    // text.
    const QString uid = form->generatedUid();
    QVERIFY2(uid.startsWith(QStringLiteral("uid:mt-default:")), qPrintable(uid));
    int notices = Notices::shownCount();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QCOMPARE(nextNotice(notices), QStringLiteral("Created successfully"));
    QVERIFY(QTest::qWaitFor([pane] { return pane->form() == nullptr; }, 5000));
    QVERIFY(loaded(pane->loadState()));

    // The new machine: found by its site, flagged red for its temporary serial.
    const auto findOurs = [&]() -> std::optional<Machine> {
        // Matches the start of the serial, so a serial with more text after the generated part is
        // found too.
        for (const Machine& m : pane->shownMachines()) {
            if (m.locationId == site.locationId && m.serialNumber.startsWith(uid))
                return m;
        }
        return std::nullopt;
    };
    std::optional<Machine> ours = findOurs();
    QVERIFY(ours);
    QCOMPARE(machineCompletionBadges(*ours).critical.tooltip, QStringLiteral("Apply actual serial number"));
    const HomeReading withTemporary = readHome();
    // With 12 machines and 3 temporary serials in the first reading, this one must show 13 and 4.
    QCOMPARE(withTemporary.machines, before.machines + 1);
    QCOMPARE(withTemporary.temporary, before.temporary + 1);
    QVERIFY(withTemporary.machineBadges.contains(HomeTexts::badgeMachinesTemporary(withTemporary.temporary)));

    // The real serial: open the card, switch on, type it, update.
    const QString real = QStringLiteral("E2E-REAL-0001");
    const QList<Machine> shown = pane->shownMachines();
    // Both iterators must come from the same list, hence the local copy. Their distance is the row
    // number that activateRow takes.
    const int row = int(std::find(shown.begin(), shown.end(), *ours) - shown.begin());
    pane->activateRow(row);
    form = pane->form();
    QVERIFY(form != nullptr && form->isEditMode());
    QVERIFY(QTest::qWaitFor([form] { return !form->isLoading(); }, 15000));
    QVERIFY(!form->knowsSerial());
    form->findChild<QCheckBox*>(QStringLiteral("knowSerialSwitch"))->click();
    auto* serial = form->findChild<QLineEdit*>(QStringLiteral("serialInput"));
    serial->setText(real);
    notices = Notices::shownCount();
    form->findChild<QPushButton*>(QStringLiteral("formPrimary"))->click();
    QCOMPARE(nextNotice(notices), QStringLiteral("Updated successfully"));
    QVERIFY(QTest::qWaitFor([pane] { return pane->form() == nullptr; }, 5000));
    QVERIFY(loaded(pane->loadState()));

    auto* search = page.findChild<QLineEdit*>(QStringLiteral("machineSearch"));
    // Typed in lower case, "e2e-real-0001" must still find the upper-case serial. The rows are
    // read on the next line without a wait, so the filter has to act within setText.
    search->setText(real.toLower());
    QCOMPARE(pane->shownMachines().size(), 1);
    const Machine updated = pane->shownMachines().first();
    QCOMPARE(updated.serialNumber, real);
    QVERIFY(!machineCompletionBadges(updated).critical.isShown());
    const HomeReading after = readHome();
    // Still one more than at the start, while the temporary count is back where it was: the update
    // changed the machine and did not add a second one.
    QCOMPARE(after.machines, before.machines + 1);
    QCOMPARE(after.temporary, before.temporary);

    // Export what the search shows and read it back.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("machines.csv"));
    // Queued before the click, since the export asks for its path while the click is being
    // handled.
    scriptedQuestions().chooseNext(path);
    page.findChild<QToolButton*>(QStringLiteral("exportCsvButton"))->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The byte order mark would otherwise stick to the first heading, and skipping empty parts
    // drops the piece after a final line end.
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"),
                                                                                            Qt::SkipEmptyParts);
    // The header and the one machine that the search left in the list.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(),
             QStringLiteral("Type,Serial Number,Client,Location,Pending serial,Type id,Client id,Location id"));
    // No type was chosen in the form, so the first column is "--" and the line starts
    // "--,E2E-REAL-0001,".
    QVERIFY2(lines.last().startsWith(QStringLiteral("--,%1,").arg(real)), qPrintable(lines.last()));
    QVERIFY2(lines.last().contains(site.description), qPrintable(lines.last()));
    scriptedQuestions().clear();
}

QTEST_MAIN(TestMachinesHomeScreens)
#include "test_machines_home_screens.moc"
