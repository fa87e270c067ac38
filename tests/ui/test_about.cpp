/*
 * Exercises the about page as a standalone route and as a pane of the dashboard, in English and
 * French. The tests build the page, find its labels and buttons by object name, click them, and
 * read the effect back from the clipboard, the notice record or a substitute mail handler.
 * Language, clipboard, notice record and URL handler all outlive a single page, so tests set or
 * reset the ones they depend on, and cleanup brings English back between tests.
 */
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "shared/ui/about_content.h"
#include "shared/ui/qr_code.h"
#include "ui/app/pane_page.h"
#include "ui/app/dashboard_screen.h"
#include "ui/settings/about_pane.h"
#include "ui/widgets/notices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Stands in for the system's mail program.
class MailHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test and data row, failed ones included. The sidebar test
    // compares an English tooltip without installing a language, so it relies on this after the
    // French row.
    void cleanup() { installTranslations(QLocale(QStringLiteral("en"))); }

    void texts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // title, subtitle, description, copy, send
        QTest::newRow("en") << "en"
                            << QStringList{"About", "Route Management",
                                           "Desktop application for managing clients, machines and routes.",
                                           "Copy", "Send"};
        QTest::newRow("fr") << "fr"
                            << QStringList{
                                   "À propos", "Gestion des Routes",
                                   "Application de bureau pour gérer les clients, machines et routes.",
                                   "Copier", "Envoyer"};
    }
    void texts() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        installTranslations(QLocale(language));
        PanePage screen(QStringLiteral("/about"));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("aboutTitle"))->text(), texts.at(0));
        // The application name and "Contact" read the same in both languages, so they are literals
        // here and not part of the rows.
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("aboutApplicationName"))->text(),
                 QStringLiteral("Tavo Plin"));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("aboutSubtitle"))->text(), texts.at(1));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("aboutDescription"))->text(), texts.at(2));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("aboutContactTitle"))->text(),
                 QStringLiteral("Contact"));
        QCOMPARE(screen.findChild<QPushButton*>(QStringLiteral("aboutCopyButton"))->text(), texts.at(3));
        QCOMPARE(screen.findChild<QPushButton*>(QStringLiteral("aboutSendButton"))->text(), texts.at(4));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("aboutEmail"))->text(),
                 AboutContent::contactEmail());
    }

    void showMenuOnlyWhileTheSidebarIsHidden() {
        // Standalone route: never.
        PanePage standalone(QStringLiteral("/about"));
        // A child of an unshown window is invisible whatever its own state, so without show() the
        // check below would pass for the wrong reason.
        standalone.show();
        QVERIFY(!standalone.findChild<QToolButton*>(QStringLiteral("showMenuButton"))->isVisible());

        DashboardScreen dashboard;
        dashboard.show();
        dashboard.shell()->selectFromSidebar(Pane::about);
        QWidget* pane = dashboard.currentPane();
        QVERIFY(qobject_cast<AboutPane*>(pane) != nullptr);
        auto* menu = pane->findChild<QToolButton*>(QStringLiteral("showMenuButton"));
        QVERIFY(!menu->isVisible());
        dashboard.shell()->toggleSidebar();
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->toolTip(), QStringLiteral("Show menu"));
        menu->click();
        QVERIFY(dashboard.shell()->sidebarVisible());
        QVERIFY(!menu->isVisible());
        // Hiding and showing the sidebar must keep the same pane widget, not build a new one.
        QCOMPARE(dashboard.currentPane(), pane);
    }

    void copyTwiceShowsTheNoticeTwice() {
        installTranslations(QLocale(QStringLiteral("fr")));
        PanePage screen(QStringLiteral("/about"));
        screen.show();
        Notices::resetRecord();
        // Another text goes in first, so the last comparison proves that the clicks wrote the
        // address.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        auto* copy = screen.findChild<QPushButton*>(QStringLiteral("aboutCopyButton"));
        QTest::mouseClick(copy, Qt::LeftButton);
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(Notices::shownCount(), 2);
        QCOMPARE(Notices::lastText(), QStringLiteral("Email copié"));
        QCOMPARE(Notices::lastDurationMs(), 2000);
        QCOMPARE(QGuiApplication::clipboard()->text(), AboutContent::contactEmail());
    }

    void sendOpensAMailLink() {
        QCOMPARE(
            AboutContent::mailtoUrl(QStringLiteral("a@b.example"), QStringLiteral("Tavo Plin")).toEncoded(),
            QByteArray("mailto:a@b.example?subject=Tavo%20Plin"));
        MailHandler handler;
        // The slot is looked up by its name, "open", so renaming it in MailHandler breaks this at
        // run time, not at compile time.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &handler, "open");
        PanePage screen(QStringLiteral("/about"));
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("aboutSendButton")), Qt::LeftButton);
        // Unset before the comparisons: a failing QCOMPARE returns at once and would skip it.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(handler.opened.size(), 1);
        // QUrl accepts the raw space and encodes it, so this equals the %20 form.
        QCOMPARE(handler.opened.first(), QUrl(QStringLiteral("mailto:") + AboutContent::contactEmail() +
                                              QStringLiteral("?subject=Tavo Plin")));
    }

    void qrCodeOfTheAddress() {
        const QImage image = AboutContent::qrCodeEmail();
        QVERIFY(!image.isNull());
        QCOMPARE(image, qrCodeImage(AboutContent::contactEmail(), 3));
        QCOMPARE(image.width(), image.height());
        // Quiet zone white, finder pattern dark in the top-left corner.
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
        // Pixel 4 * 3 + 1 = 13: the quiet zone takes four modules of 3 pixels (0 to 12 excluded),
        // and one more pixel lands inside the first dark module.
        QCOMPARE(image.pixelColor(4 * 3 + 1, 4 * 3 + 1), QColor(Qt::black));
        // A longer text needs more modules.
        QVERIFY(qrCodeImage(QString(200, QLatin1Char('x')), 3).width() > image.width());
        PanePage screen(QStringLiteral("/about"));
        auto* label = screen.findChild<QLabel*>(QStringLiteral("aboutQrCode"));
        // A pixmap may hand back its image in another pixel format, so it is brought to a fixed
        // one before comparing.
        QCOMPARE(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32), image);
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
