// The main screens in both languages and both themes: saved under
// <build>/screenshots for a look by eye, and checked for texts cut short
// (French runs longer than English).
#include "domain/auth/auth_controller.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/status/connection_error.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/app/dashboard_screen.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/connection_error_widget.h"
#include "ui/widgets/dependency_combo_box.h"
#include "ui/widgets/dependency_label.h"
#include "ui/widgets/visit_frequency_display.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Visible texts drawn narrower than they need. Labels that wrap or elide on
// purpose say so through their minimum size.
QStringList cutTexts(QWidget* root) {
    QStringList cut;
    // The search goes through all levels below root, so one call on a window covers every label
    // nested in it.
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // A label that needs 120 pixels and got 100 is reported. isVisibleTo(root) leaves out what
        // is hidden inside the window, such as views that are not current, whose sizes may never
        // have been laid out.
        if (label->isVisibleTo(root) && !label->text().isEmpty() && !label->wordWrap() &&
            label->minimumSizeHint().width() > label->width())
            cut.append(label->text());
    }
    // The base class takes in push buttons, tool buttons and check boxes alike. Buttons with only
    // an icon have no text to cut and are skipped.
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(root) && !button->text().isEmpty() &&
            button->minimumSizeHint().width() > button->width())
            cut.append(button->text());
    }
    return cut;
}

// A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
// goes on to its next screen.
void save(QWidget& widget, const QString& name) {
    QVERIFY(widget.grab().save(screenshotPath(name)));
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_screenshots"); }
    // Each row registers its own AuthController, so the previous one is removed after every row.
    void cleanup() { ServiceRegistry::instance().clear(); }

    void screens_data() {
        addLookRows();
    }

    void screens() {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        // The look is applied before any widget is built, so the widgets are created with the
        // row's language and theme.
        applyLook(language, dark);
        // The row's tag ends every file name, so one look does not overwrite the pictures of
        // another.
        const QString suffix = QString::fromLatin1(QTest::currentDataTag());

        auto* auth = ServiceRegistry::instance().put(new AuthController(nullptr), true);
        // A long name puts the place where the shell shows it under strain.
        auth->setEmployeeName(QStringLiteral("Anjali Ramdhun-Fakirah de la Chapelle"));

        // The shell on a configuration pane: its section opens by itself.
        DashboardScreen shell;
        shell.resize(1200, 780);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.shell()->selectFromSidebar(Pane::visitFrequencies);
        // Lets the pending layout work run after the pane change; otherwise the widths measured
        // next could be those from before it.
        QCoreApplication::processEvents();
        // The check comes before the picture: when a text is cut, the row ends here and this
        // screen is not saved.
        QCOMPARE(cutTexts(&shell), QStringList());
        save(shell, QStringLiteral("shell_") + suffix);

        shell.shell()->selectFromSidebar(Pane::about);
        QCoreApplication::processEvents();
        QCOMPARE(cutTexts(&shell), QStringList());
        save(shell, QStringLiteral("about_") + suffix);

        // The small views forms and lists share.
        QWidget views;
        // The layout hands the widgets added to it over to views, which deletes them when it goes
        // out of scope.
        auto* column = new QVBoxLayout(&views);
        column->addWidget(new DependencyLabel(QStringLiteral("Zone Nord"), DependencyState::active));
        column->addWidget(new DependencyLabel(QStringLiteral("Zone Sud"), DependencyState::deleted));
        column->addWidget(new DependencyLabel(QString(), DependencyState::unset));
        column->addWidget(new VisitFrequencyDisplay(QList<int>{0, 2, 4}, true));
        auto* choice = new DependencyComboBox;
        choice->addItem(QStringLiteral("Zone Nord"));
        choice->addDeletedItem(QStringLiteral("Zone Sud"));
        // Index 1 is the deleted entry, so the closed box shows how a deleted choice looks.
        choice->setCurrentIndex(1);
        column->addWidget(choice);
        views.resize(320, 220);
        views.show();
        QVERIFY(QTest::qWaitForWindowExposed(&views));
        QCOMPARE(cutTexts(&views), QStringList());
        save(views, QStringLiteral("status_views_") + suffix);

        // Both connection panels, at the size of a pane.
        for (const ConnectionErrorType type :
             {ConnectionErrorType::serverUnavailable, ConnectionErrorType::noNetwork}) {
            // The callback does nothing because the panel is only looked at, never clicked.
            ConnectionErrorWidget panel(type, [] {});
            panel.resize(950, 780);
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            QCOMPARE(cutTexts(&panel), QStringList());
            save(panel, (type == ConnectionErrorType::noNetwork ? QStringLiteral("connection_no_network_")
                                                                : QStringLiteral("connection_server_")) +
                            suffix);
        }
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
