// The emoji picker as the categories pane opens it: where it opens, what a
// choice does to the Icon input and to the recent emojis, and the ways out
// that change nothing. Also saved as pictures in English and French.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/configuration/emoji_catalogue.h"
#include "domain/l10n/translations.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/configuration/catalogue_pane.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/emoji_picker_dialog.h"
#include "ui/widgets/status_pane.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

QStringList shown(const EmojiPickerDialog* dialog) {
    QStringList texts;
    const QAbstractItemModel* model = dialog->grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data().toString());
    return texts;
}

} // namespace

class TestEmojiPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void choosingReplacesTheIcon();
    void recentKeepsTheLatestFirst();
    void leavingChangesNothing_data();
    void leavingChangesNothing();
    void controlsAreNamed();
    void screenshots_data();
    void screenshots();

private:
    // Opens the categories page with an add form whose Icon reads `icon`,
    // then the picker from its button.
    EmojiPickerDialog* openPicker(const QString& icon);
    QLineEdit* iconInput() const { return m_page->findChild<QLineEdit*>(QStringLiteral("iconInput")); }

    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<PanePage> m_page;
};

void TestEmojiPicker::initTestCase() {
    isolateTestEnvironment("test_emoji_picker");
}

void TestEmojiPicker::init() {
    QSettings().clear();
    installTranslations(QLocale(QStringLiteral("en")));
    m_server = std::make_unique<FakeHttpServer>();
    m_server->setHandler([](const RecordedRequest&) { return FakeResponse(200, "[]"); });
    auto* api = new ApiService(SecureStore(QStringLiteral("tavo_plin_test_emoji_picker")));
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server->baseUrl("/api")}})));
    ServiceRegistry::instance().put(api, true);
}

void TestEmojiPicker::cleanup() {
    m_page.reset();
    ServiceRegistry::instance().clear();
    m_server.reset();
}

EmojiPickerDialog* TestEmojiPicker::openPicker(const QString& icon) {
    if (!m_page) {
        m_page = std::make_unique<PanePage>(QStringLiteral("/categories"));
        m_page->resize(1000, 700);
        m_page->show();
        auto* pane = m_page->findChild<CataloguePane*>();
        if (!QTest::qWaitFor([pane] { return pane->statusPane()->body() == StatusPane::Body::content; }))
            return nullptr;
        m_page->findChild<QToolButton*>(QStringLiteral("addButton"))->click();
    }
    iconInput()->clear();
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, icon); // QTest types Latin-1 only
    QApplication::sendEvent(iconInput(), &typed);
    m_page->findChild<QToolButton*>(QStringLiteral("emojiButton"))->click();
    auto* dialog = m_page->findChild<EmojiPickerDialog*>();
    if (dialog != nullptr && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

// The picker opens on the recent tab; a click on an emoji replaces the whole
// Icon text with it and closes the picker.
void TestEmojiPicker::choosingReplacesTheIcon() {
    QPointer<EmojiPickerDialog> dialog = openPicker(QStringLiteral("old ☕"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose emoji"));
    QCOMPARE(dialog->tabs()->currentIndex(), 0);
    QVERIFY(shown(dialog).isEmpty()); // nothing chosen yet

    dialog->tabs()->setCurrentIndex(1);
    const QStringList group = shown(dialog);
    QVERIFY(group.size() > 7);
    QListView* grid = dialog->grid();
    const QModelIndex second = grid->model()->index(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    QTRY_VERIFY(!dialog); // closed and gone
    QCOMPARE(iconInput()->text(), group.at(1));

    // Reopened, it shows the choice on the recent tab.
    dialog = openPicker(QStringLiteral("x"));
    QCOMPARE(dialog->tabs()->currentIndex(), 0);
    QCOMPARE(shown(dialog), QStringList{group.at(1)});
    // Keyboard: Enter on the current emoji chooses it.
    dialog->grid()->setFocus();
    dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(0, 0));
    QTest::keyClick(dialog->grid(), Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    QCOMPARE(iconInput()->text(), group.at(1));
}

// 30 choices keep the 28 latest, latest first; choosing a recent one again
// moves it to the front without a duplicate.
void TestEmojiPicker::recentKeepsTheLatestFirst() {
    QStringList chosen;
    for (int i = 0; i < 30; ++i) {
        QPointer<EmojiPickerDialog> dialog = openPicker(QString());
        QVERIFY(dialog);
        dialog->tabs()->setCurrentIndex(1);
        chosen.prepend(shown(dialog).at(i));
        dialog->chooseRow(i);
        QTRY_VERIFY(!dialog);
    }
    QPointer<EmojiPickerDialog> dialog = openPicker(QString());
    QStringList expected = chosen.mid(0, RecentEmojis::maxCount);
    QCOMPARE(RecentEmojis::maxCount, 28);
    QCOMPARE(shown(dialog), expected);

    dialog->chooseRow(5);
    QTRY_VERIFY(!dialog);
    expected.move(5, 0);
    dialog = openPicker(QString());
    QCOMPARE(shown(dialog), expected);
    dialog->reject();
}

void TestEmojiPicker::leavingChangesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestEmojiPicker::leavingChangesNothing() {
    QFETCH(bool, escape);
    RecentEmojis::remember(QStringLiteral("🍵"));
    QPointer<EmojiPickerDialog> dialog = openPicker(QStringLiteral("☕"));
    QVERIFY(dialog);
    dialog->tabs()->setCurrentIndex(2);
    if (escape) {
        QTest::keyClick(dialog->grid(), Qt::Key_Escape);
    } else {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QCOMPARE(buttons->buttons().size(), 1);
        QCOMPARE(buttons->buttons().first()->text(), QStringLiteral("Cancel"));
        buttons->buttons().first()->click();
    }
    QTRY_VERIFY(!dialog);
    QCOMPARE(iconInput()->text(), QStringLiteral("☕"));
    QCOMPARE(RecentEmojis::load(), QStringList{QStringLiteral("🍵")});
}

// What a screen reader meets: every control Tab reaches has a name, and
// the grid's cells read as the emojis' names, not as pictures.
void TestEmojiPicker::controlsAreNamed() {
    QPointer<EmojiPickerDialog> dialog = openPicker(QString());
    QVERIFY(dialog);
    dialog->tabs()->setCurrentIndex(1);
    QStringList unnamed;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(dialog) &&
            (iface == nullptr || iface->text(QAccessible::Name).trimmed().isEmpty()))
            unnamed.append(QString::fromLatin1(widget->metaObject()->className()));
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    for (int tab = 0; tab < dialog->tabs()->count(); ++tab)
        QVERIFY(!dialog->tabs()->accessibleTabName(tab).isEmpty());
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(dialog->grid())->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name),
             EmojiCatalogue::builtIn().groups().first().emojis.first().name);
    dialog->reject();
}

void TestEmojiPicker::screenshots_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en_light") << "en";
    QTest::newRow("fr_light") << "fr";
}

// The recent tab as it opens, and the first group of the catalogue.
void TestEmojiPicker::screenshots() {
    QFETCH(QString, language);
    Theme::apply(*qApp, Theme::Mode::Light);
    installTranslations(QLocale(language));
    for (const QString& emoji : {QStringLiteral("☕"), QStringLiteral("🍵"), QStringLiteral("🥤"),
                                 QStringLiteral("🍫"), QStringLiteral("🥛"), QStringLiteral("🧃"),
                                 QStringLiteral("🍪"), QStringLiteral("🍬"), QStringLiteral("👍🏽")})
        RecentEmojis::remember(emoji);
    QPointer<EmojiPickerDialog> dialog = openPicker(QString());
    QVERIFY(dialog);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(dialog->grab().save(screenshotPath(QStringLiteral("emoji_picker_recent_") + tag)));
    dialog->tabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QVERIFY(dialog->grab().save(screenshotPath(QStringLiteral("emoji_picker_smileys_") + tag)));
    dialog->reject();
}

QTEST_MAIN(TestEmojiPicker)
#include "test_emoji_picker.moc"
