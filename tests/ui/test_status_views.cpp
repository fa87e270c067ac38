/*
 * Tests small display widgets by building them directly and looking up their inner labels and
 * buttons by object name. Covered are the connection error panel, the label and combo box for
 * entries that may be deleted or unset, the strip of visit days, and the notice bar. Most tests
 * set the language first and build the widget after, since its texts are compared in that
 * language. Where a property cannot be asked for, as with the strike-through in the combo box, the
 * test draws the widget and examines its pixels.
 */
#include "domain/l10n/translations.h"
#include "domain/api/errors.h"
#include "ui/theme/material_colors.h"
#include "ui/widgets/connection_error_widget.h"
#include "ui/widgets/dependency_combo_box.h"
#include "ui/widgets/dependency_label.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/visit_frequency_display.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestStatusViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each row, also when a check has failed and left the test early, so French never
    // reaches the next row.
    void cleanup() { installTranslations(QLocale(QStringLiteral("en"))); }

    void connectionPanel_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The codes are kept as int because the values of a row must have the very type of their
        // column. connectionPanel() casts them back.
        const int refused = QNetworkReply::ConnectionRefusedError;
        const int lookup = QNetworkReply::HostNotFoundError;
        // A refused connection blames the server, while a failed host lookup blames the user's own
        // network; each has its own title and advice.
        QTest::newRow("en refused")
            << "en" << refused << int(ConnectionErrorType::serverUnavailable) << "Server unavailable"
            << "We're sorry, the server is temporarily unavailable. It will be back online "
               "very soon.";
        QTest::newRow("fr refused")
            << "fr" << refused << int(ConnectionErrorType::serverUnavailable) << "Serveur indisponible"
            << "Nous sommes désolés, le serveur est temporairement indisponible. Il sera de "
               "nouveau accessible très bientôt.";
        QTest::newRow("en lookup") << "en" << lookup << int(ConnectionErrorType::noNetwork)
                                   << "No network connection"
                                   << "Check your internet connection and try again.";
        QTest::newRow("fr lookup") << "fr" << lookup << int(ConnectionErrorType::noNetwork)
                                   << "Pas de connexion réseau"
                                   << "Vérifiez votre connexion Internet et réessayez.";
    }
    void connectionPanel() {
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, message);
        installTranslations(QLocale(language));
        const auto error = std::make_exception_ptr(TransportError(
            QNetworkReply::NetworkError(code), QStringLiteral("detail"), QStringLiteral("api.example")));
        QVERIFY(ConnectionErrorWidget::isConnectionError(error));
        int retries = 0;
        // The panel has no parent widget to delete it, so the test owns it.
        std::unique_ptr<ConnectionErrorWidget> panel(
            ConnectionErrorWidget::fromError(error, [&] { ++retries; }));
        QCOMPARE(int(panel->type()), type);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("connectionErrorTitle"))->text(), title);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("connectionErrorMessage"))->text(), message);
        auto* retry = panel->findChild<QPushButton*>(QStringLiteral("connectionErrorRetry"));
        QCOMPARE(retry->text(),
                 language == QLatin1String("fr") ? QStringLiteral("Réessayer") : QStringLiteral("Retry"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(retries, 1);
    }

    void serverReplyIsNoConnectionError() {
        // Status 500 is a reply, so the server was reached and the connection panel would mislead.
        QVERIFY(!ConnectionErrorWidget::isConnectionError(
            std::make_exception_ptr(ApiException(500, QStringLiteral("Internal Server Error")))));
    }

    void dependencyLabel_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("binIcon");
        QTest::newRow("active") << int(DependencyState::active) << "Zone Nord" << false << false << false;
        // A deleted entry keeps its name, struck through and with an icon; only the unset state
        // replaces the text.
        QTest::newRow("deleted") << int(DependencyState::deleted) << "Zone Nord" << true << false << true;
        QTest::newRow("unset") << int(DependencyState::unset) << "--" << false << true << false;
    }
    void dependencyLabel() {
        QFETCH(int, state);
        QFETCH(QString, shown);
        QFETCH(bool, struck);
        QFETCH(bool, italic);
        QFETCH(bool, binIcon);
        // The name is passed in all rows, so the "--" of the unset row must come from the state
        // and not from an empty name.
        DependencyLabel label(QStringLiteral("Zone Nord"), DependencyState(state));
        QCOMPARE(label.shownText(), shown);
        auto* text = label.findChild<QLabel*>(QStringLiteral("dependencyText"));
        QCOMPARE(text->font().strikeOut(), struck);
        QCOMPARE(text->font().italic(), italic);
        // Outside the deleted state the icon must not exist at all, not just be hidden.
        QCOMPARE(label.findChild<QLabel*>(QStringLiteral("dependencyDeletedIcon")) != nullptr, binIcon);

        // Given only what it asks for (a row ending in a stretch), the name
        // shows whole; the ellipsis is for rows too narrow for it.
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* placed = new DependencyLabel(QStringLiteral("Zone Nord"), DependencyState(state), &row);
        layout->addWidget(placed);
        // The stretch takes up the spare part of the 600 pixels, so the label gets no more than
        // the width it asks for. A size hint that is too small would then cut the name.
        layout->addStretch(1);
        row.resize(600, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* placedText = placed->findChild<QLabel*>(QStringLiteral("dependencyText"));
        // Compares the width given by the layout with the width that the full text needs in the
        // label's own font.
        QVERIFY2(placedText->width() >= placedText->fontMetrics().horizontalAdvance(shown),
                 qPrintable(QString::number(placedText->width())));
    }

    void deletedChoiceKeepsTheCurrentValue_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en"
                            << "Zone Sud (deleted)";
        QTest::newRow("fr") << "fr"
                            << "Zone Sud (supprimé)";
    }
    void deletedChoiceKeepsTheCurrentValue() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        installTranslations(QLocale(language));
        DependencyComboBox box;
        box.addItem(QStringLiteral("Zone Nord"), QStringLiteral("z1"));
        box.addDeletedItem(QStringLiteral("Zone Sud"), QStringLiteral("z2"));
        QCOMPARE(box.itemText(1), text);
        // The suffix changes only the text; the stored id comes back as it was given.
        QCOMPARE(box.itemData(1).toString(), QStringLiteral("z2"));
        QVERIFY(!box.isDeletedItem(0));
        QVERIFY(box.isDeletedItem(1));

        // The closed box draws a deleted current entry struck through: a
        // long run of grey 600 pixels across the text.
        box.resize(260, 36);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Finds the longest unbroken horizontal run of the exact grey in any pixel row. Another
        // colour sets the run back to 0: grey, grey, white, grey gives 2. Letters break up such
        // runs, a line through the text does not.
        const auto longestGreyRun = [&box] {
            const QImage image = box.grab().toImage();
            int longest = 0;
            for (int y = 0; y < image.height(); ++y) {
                int run = 0;
                for (int x = 0; x < image.width(); ++x) {
                    run = image.pixelColor(x, y) == MaterialColors::grey(600) ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
            }
            return longest;
        };
        box.setCurrentIndex(0);
        // The plain entry must stay under 20 and the deleted one exceed 40; the gap keeps small
        // differences in font drawing from deciding the result.
        QVERIFY(longestGreyRun() < 20);
        box.setCurrentIndex(1);
        QVERIFY2(longestGreyRun() > 40, qPrintable(QString::number(longestGreyRun())));
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void dependencyLabelKeepsTheGivenStyle() {
        QFont bold;
        bold.setBold(true);
        DependencyLabel label(QStringLiteral("Client A"), DependencyState::active,
                              DependencyLabel::Style{bold, QColor(Qt::red)});
        auto* text = label.findChild<QLabel*>(QStringLiteral("dependencyText"));
        // The label is never shown, so its final font and palette have to be applied by hand
        // before they are read.
        text->ensurePolished();
        QVERIFY(text->font().bold());
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::red));
    }

    void weekStrip_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("landmarks");
        // The two letters mark the days with index 2 and 5. They are the initials of Wednesday and
        // Saturday, so index 0 is Monday; in French the same days give "MS".
        QTest::newRow("en") << "en"
                            << "WS";
        QTest::newRow("fr") << "fr"
                            << "MS";
    }
    void weekStrip() {
        QFETCH(QString, language);
        QFETCH(QString, landmarks);
        installTranslations(QLocale(language));
        // Three days are selected, yet the prefix reads "2× ", so it is not a count of the days.
        VisitFrequencyDisplay strip({0, 2, 4}, true);
        auto* prefix = strip.findChild<QLabel*>(QStringLiteral("visitFrequencyPrefix"));
        QVERIFY(prefix != nullptr);
        QCOMPARE(prefix->text(), QStringLiteral("2× "));
        QCOMPARE(prefix->font().pixelSize(), 11);

        // Selected days show a filled dot and the others an empty one, but index 2 and 5 show
        // their letter either way. Day 2 is selected and day 5 is not, so only weight and colour
        // tell those two apart.
        const QStringList texts{"●", "○", landmarks.left(1), "○", "●", landmarks.mid(1), "○"};
        const QList<bool> selected{true, false, true, false, true, false, false};
        for (int i = 0; i < 7; ++i) {
            auto* day = strip.findChild<QLabel*>(QStringLiteral("visitFrequencyDay%1").arg(i));
            QVERIFY(day != nullptr);
            day->ensurePolished();
            QCOMPARE(day->text(), texts.at(i));
            QCOMPARE(day->font().bold(), selected.at(i));
            QCOMPARE(day->palette().color(QPalette::WindowText),
                     selected.at(i) ? QColor(Qt::black) : QColor(0xBD, 0xBD, 0xBD));
            // The landmark letters are one pixel larger than the dots.
            QCOMPARE(day->font().pixelSize(), (i == 2 || i == 5) ? 11 : 10);
        }
    }

    // With no days a dash takes the place of the whole strip: neither the prefix nor a day label
    // is created, even though the second argument is true as above.
    void emptyWeekStripIsADash() {
        VisitFrequencyDisplay strip({}, true);
        QCOMPARE(strip.findChild<QLabel*>(QStringLiteral("visitFrequencyEmpty"))->text(),
                 QStringLiteral("-"));
        QVERIFY(strip.findChild<QLabel*>(QStringLiteral("visitFrequencyPrefix")) == nullptr);
        QVERIFY(strip.findChild<QLabel*>(QStringLiteral("visitFrequencyDay0")) == nullptr);
    }

    void noticesAreRecordedAndShownAtTheBottom() {
        QWidget window;
        window.resize(600, 400);
        // The notices are requested from a widget inside the window, yet the bar is looked up and
        // measured against the window itself.
        auto* inner = new QWidget(&window);
        window.show();
        // The record is static and shared, so the count of 2 holds only after a reset.
        Notices::resetRecord();
        Notices::show(inner, QStringLiteral("Category created"));
        Notices::show(inner, QStringLiteral("Error: boom"), NoticeStyle::error, 2000);
        // Both notices are counted although the second has already replaced the first on screen.
        QCOMPARE(Notices::shownCount(), 2);
        QCOMPARE(Notices::lastText(), QStringLiteral("Error: boom"));
        QCOMPARE(Notices::lastStyle(), NoticeStyle::error);
        QCOMPARE(Notices::lastDurationMs(), 2000);
        // One bar per window, replaced by the next notice, at the bottom.
        const auto bars = window.findChildren<QWidget*>(QStringLiteral("noticeBar"));
        // No events are processed between the two calls, so the change to a single bar must be
        // complete when show() returns.
        QCOMPARE(bars.size(), 1);
        QVERIFY(bars.first()->isVisible());
        QCOMPARE(bars.first()->findChild<QLabel*>(QStringLiteral("noticeText"))->text(),
                 QStringLiteral("Error: boom"));
        // The bar has to end within 30 pixels of the lower edge: below 370 in a window 400 high.
        QVERIFY(bars.first()->geometry().bottom() > window.height() - 30);
        // The notice asked for 2000 ms; the limit of 4000 leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!bars.first()->isVisible(), 4000);
    }
};

QTEST_MAIN(TestStatusViews)
#include "test_status_views.moc"
