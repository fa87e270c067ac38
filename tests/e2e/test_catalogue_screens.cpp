// The five catalogue panes against the reference server with its demo data:
// one record of each kind is created, changed and deleted by clicking and
// typing in its pane, and then found in the bin, under its new name, through
// the API.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/bin/bin_records.h"
#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/l10n/translations.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "shared/utils/identifiers.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/configuration/catalogue_list_view.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Step = std::function<void(QWidget*)>;

struct KindCase {
    QString route;
    QString binKind;
    QString id;      // the identifier the pane gives the new record
    Step create;     // fills the empty add form
    Step change;     // edits the open form of the record
    QString binName; // how the bin names the record once changed
};

void type(QWidget* root, const QString& name, const QString& text) {
    auto* edit = root->findChild<QLineEdit*>(name);
    QVERIFY2(edit != nullptr && edit->isVisibleTo(root), qPrintable(name));
    edit->selectAll();
    // One key event carrying the whole text, as an input method sends an
    // emoji (QTest's key clicks take Latin-1 only).
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &key);
}

void tick(QWidget* root, int day) {
    root->findChild<QCheckBox*>(QStringLiteral("day%1").arg(day))->click();
}

QList<KindCase> kindCases() {
    const QString category = QStringLiteral("Zz E2E Category");
    const QString item = QStringLiteral("Zz E2E Item");
    const QString machineType = QStringLiteral("Zz E2E Type");
    const QString zone = QStringLiteral("Zz E2E Zone");
    return {
        {QStringLiteral("/categories"), QStringLiteral("categories"), generateCategoryId(category),
         [category](QWidget* pane) {
             type(pane, QStringLiteral("nameInput"), category);
             type(pane, QStringLiteral("iconInput"), QStringLiteral("🧪"));
         },
         [](QWidget* pane) {
             type(pane, QStringLiteral("nameInput"), QStringLiteral("Zz E2E Renamed category"));
         },
         QStringLiteral("Zz E2E Renamed category")},
        {QStringLiteral("/items"), QStringLiteral("items"), generateItemId(item),
         [item](QWidget* pane) {
             type(pane, QStringLiteral("nameInput"), item);
             auto* box = pane->findChild<QComboBox*>(QStringLiteral("categoryInput"));
             box->setCurrentIndex(0);
             Q_EMIT box->activated(0);
             type(pane, QStringLiteral("unitInput"), QStringLiteral("kg"));
         },
         [](QWidget* pane) {
             type(pane, QStringLiteral("nameInput"), QStringLiteral("Zz E2E Renamed item"));
         },
         QStringLiteral("Zz E2E Renamed item")},
        {QStringLiteral("/machine-types"), QStringLiteral("machine_types"),
         generateMachineTypeId(machineType),
         [machineType](QWidget* pane) { type(pane, QStringLiteral("nameInput"), machineType); },
         [](QWidget* pane) {
             type(pane, QStringLiteral("nameInput"), QStringLiteral("Zz E2E Renamed type"));
         },
         QStringLiteral("Zz E2E Renamed type")},
        // Three a week on Monday, Saturday and Sunday (none of the demo's),
        // then Thursday instead of Sunday: the identifier stays, the days
        // change (the server keeps them in week order).
        {QStringLiteral("/visit-definitions"), QStringLiteral("visit_definitions"),
         QStringLiteral("3xM-Sa-Su"),
         [](QWidget* pane) {
             for (int day : {6, 0, 5})
                 tick(pane, day);
         },
         [](QWidget* pane) {
             tick(pane, 6);
             tick(pane, 3);
         },
         QStringLiteral("3×/wk (M-T-Sa)")},
        {QStringLiteral("/zones"), QStringLiteral("zones"), generateZoneId(zone),
         [zone](QWidget* pane) { type(pane, QStringLiteral("nameInput"), zone); },
         [](QWidget* pane) {
             type(pane, QStringLiteral("renameInput"), QStringLiteral("Zz E2E Renamed zone"));
         },
         QStringLiteral("Zz E2E Renamed zone")},
    };
}

bool loaded(CataloguePane* pane) {
    return QTest::qWaitFor([pane] { return pane->statusPane()->body() == StatusPane::Body::content; }, 15000);
}

QPushButton* visiblePrimary(QWidget* root) {
    for (QPushButton* button : root->findChildren<QPushButton*>(QStringLiteral("formPrimary"))) {
        if (button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

// Clicks the card of `id` (its bin when `onDelete`), scrolled into view first.
bool clickCard(CatalogueListView* list, const QString& id, bool onDelete) {
    const int row = list->rowOf(id);
    if (row < 0)
        return false;
    list->scrollTo(list->model()->index(row, 0));
    const QRect rect = onDelete ? list->deleteRect(id) : list->cardRect(id);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      onDelete ? rect.center() : rect.topLeft() + QPoint(30, 12));
    return true;
}

// Waits for the next notice and returns it.
QString nextNotice(int before) {
    if (!QTest::qWaitFor([before] { return Notices::shownCount() > before; }, 15000))
        return QStringLiteral("(no notice)");
    return Notices::lastText();
}

} // namespace

Q_DECLARE_METATYPE(KindCase)

class TestCatalogueScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void createChangeDeleteThroughThePane_data();
    void createChangeDeleteThroughThePane();

private:
    std::unique_ptr<Sandbox> m_demo;
};

void TestCatalogueScreens::initTestCase() {
    isolateTestEnvironment("test_catalogue_screens");
    installTranslations(QLocale(QStringLiteral("en")));
    qRegisterMetaType<KindCase>();
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY(m_demo->started());
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_catalogue_screens"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(api->setApiKey(QString::fromUtf8(m_demo->key)));
}

void TestCatalogueScreens::cleanupTestCase() {
    ServiceRegistry::instance().clear();
    m_demo.reset();
}

void TestCatalogueScreens::createChangeDeleteThroughThePane_data() {
    QTest::addColumn<KindCase>("kind");
    for (const KindCase& kind : kindCases())
        QTest::newRow(qPrintable(kind.route)) << kind;
}

void TestCatalogueScreens::createChangeDeleteThroughThePane() {
    QFETCH(KindCase, kind);
    ApiService* api = ServiceRegistry::instance().find<ApiService>();
    const auto inBin = [&] {
        const QList<BinItem> binned = runTask(api->getBinItems(kind.binKind));
        const auto it =
            std::find_if(binned.begin(), binned.end(), [&](const BinItem& b) { return b.id == kind.id; });
        return it == binned.end() ? std::optional<BinItem>() : std::optional<BinItem>(*it);
    };
    QVERIFY(!inBin());

    PanePage page(kind.route);
    page.resize(1200, 800);
    page.show();
    auto* pane = page.findChild<CataloguePane*>();
    CatalogueListView* list = pane->listView();
    QVERIFY(loaded(pane));
    QCOMPARE(list->rowOf(kind.id), -1);

    // Create.
    int notices = Notices::shownCount();
    page.findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    kind.create(&page);
    visiblePrimary(&page)->click();
    const QString created = nextNotice(notices);
    QVERIFY2(!created.startsWith(QStringLiteral("Error")), qPrintable(created));
    QVERIFY(QTest::qWaitFor([&] { return list->rowOf(kind.id) >= 0; }, 15000));
    QVERIFY(loaded(pane));

    // Change: open the record's form, edit, save.
    QVERIFY(clickCard(list, kind.id, false));
    QCOMPARE(pane->controller()->selectedId(), std::optional<QString>(kind.id));
    notices = Notices::shownCount();
    kind.change(&page);
    visiblePrimary(&page)->click();
    const QString updated = nextNotice(notices);
    QVERIFY2(!updated.startsWith(QStringLiteral("Error")), qPrintable(updated));
    QVERIFY(loaded(pane));

    // Delete, confirmed.
    scriptedQuestions().answerNext(true);
    notices = Notices::shownCount();
    QVERIFY(clickCard(list, kind.id, true));
    const QString deleted = nextNotice(notices);
    QVERIFY2(!deleted.startsWith(QStringLiteral("Error")), qPrintable(deleted));
    QVERIFY(QTest::qWaitFor([&] { return list->rowOf(kind.id) < 0; }, 15000));

    // The server keeps it in the bin, under the name it had last.
    const std::optional<BinItem> binned = inBin();
    QVERIFY(binned);
    QCOMPARE(binned->name, kind.binName);
}

QTEST_MAIN(TestCatalogueScreens)
#include "test_catalogue_screens.moc"
