/*
 * Checks the application's look at three levels: colour and glyph lookups, the choice between
 * light and dark, and pixels read back from rendered widgets. The rendering tests apply a theme to
 * the one QApplication, show widgets, wait until they are exposed and grab them into an image to
 * compare colours. The theme is global and stays in force after a test, so each rendering test
 * applies its own mode first. buildSample() supplies the window that is saved as a screenshot, and
 * its object names are how the checks find their widgets.
 */
#include "screenshots.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A sample of every styled component, as a screen would assemble them.
QWidget* buildSample() {
    // Layouts and constructors parent everything below to root, so the caller owns the whole
    // sample through this one pointer.
    auto* root = new QWidget;
    root->resize(760, 560);
    auto* outer = new QHBoxLayout(root);
    // Without outer margins the sidebar touches the window's edges, so its background reaches the
    // rows near the bottom that renders() samples.
    outer->setContentsMargins(0, 0, 0, 0);

    auto* sidebar = new QFrame;
    // Properties set before the first show need no Theme::setStyleHook(); hooksFollowAtRunTime()
    // covers changes made later.
    sidebar->setProperty("sidebar", true);
    // renders() samples the sidebar at x = 100, the middle of this width.
    sidebar->setFixedWidth(200);
    auto* side = new QVBoxLayout(sidebar);
    auto* mark = new QLabel(QStringLiteral("Tavo Plin"));
    mark->setProperty("textStyle", "title");
    side->addWidget(mark);
    for (const char* entry : {"Clients", "Machines", "Routes"}) {
        auto* item = new QPushButton(QString::fromLatin1(entry));
        item->setIcon(materialIcon(QStringLiteral("business"), Qt::white, 20));
        // qstrcmp() returns 0 for equal strings, so of the three entries only Machines is
        // selected.
        item->setProperty("selected", qstrcmp(entry, "Machines") == 0);
        side->addWidget(item);
    }
    // Pushes the entries up and leaves bare sidebar below them, where the background colour is
    // read.
    side->addStretch();
    outer->addWidget(sidebar);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Machines"));
    title->setProperty("textStyle", "headline");
    column->addWidget(title);

    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("field"));
    field->setPlaceholderText(QStringLiteral("Search..."));
    column->addWidget(field);
    auto* inputs = new QHBoxLayout;
    auto* type = new QComboBox;
    type->addItems({QStringLiteral("Espresso 2000"), QStringLiteral("Snack 300")});
    inputs->addWidget(type, 1);
    inputs->addWidget(new QSpinBox, 1);
    // A fixed date keeps the screenshot the same from day to day.
    inputs->addWidget(new QDateEdit(QDate(2026, 12, 15)), 1);
    column->addLayout(inputs);

    auto* buttons = new QHBoxLayout;
    auto* raised =
        new QPushButton(materialIcon(QStringLiteral("add"), Theme::primary(), 18), QStringLiteral("Add"));
    raised->setObjectName(QStringLiteral("raised"));
    buttons->addWidget(raised);
    auto* filled = new QPushButton(QStringLiteral("Save"));
    filled->setProperty("variant", "filled");
    buttons->addWidget(filled);
    auto* danger = new QPushButton(QStringLiteral("Delete"));
    danger->setProperty("variant", "danger");
    buttons->addWidget(danger);
    auto* disabled = new QPushButton(QStringLiteral("Update"));
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addStretch();
    column->addLayout(buttons);

    auto* card = new Card;
    card->setObjectName(QStringLiteral("card"));
    auto* cardLayout = new QHBoxLayout(card);
    auto* truck = new QLabel;
    truck->setPixmap(materialIcon(QStringLiteral("local_shipping"), Theme::primary(), 40).pixmap(40, 40));
    cardLayout->addWidget(truck);
    auto* cardText = new QLabel(QStringLiteral("Route Management"));
    cardLayout->addWidget(cardText);
    auto* muted = new QLabel(QStringLiteral("3×/wk"));
    muted->setProperty("textStyle", "muted");
    cardLayout->addWidget(muted);
    cardLayout->addStretch();
    column->addWidget(card);

    // A view does not take ownership of its model, so the model is given root as its parent.
    auto* model = new QStandardItemModel(4, 3, root);
    model->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Zone"), QStringLiteral("Visits")});
    for (int row = 0; row < 4; ++row) {
        model->setItem(row, 0, new QStandardItem(QStringLiteral("Client %1").arg(row + 1)));
        model->setItem(row, 1, new QStandardItem(QStringLiteral("North")));
        model->setItem(row, 2, new QStandardItem(QStringLiteral("2×/day")));
    }
    auto* table = new QTableView;
    table->setObjectName(QStringLiteral("table"));
    table->setModel(model);
    // Selecting whole rows spreads the tint over column 1, where renders() measures it.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    // Leaves no empty strip beside the last heading, as the columns then fill the width.
    table->horizontalHeader()->setStretchLastSection(true);
    table->selectRow(1);
    column->addWidget(table);

    outer->addWidget(content, 1);
    return root;
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modeDetection_data() {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("dark");

        // An empty override leaves the choice to the brightness of the system's window colour.
        QTest::newRow("light system") << "" << QColor(Qt::white) << false;
        QTest::newRow("dark system") << "" << QColor(0x20, 0x20, 0x20) << true;
        QTest::newRow("forced dark on light system") << "dark" << QColor(Qt::white) << true;
        // Upper case on purpose: the override has to be matched without regard to case, and to win
        // over a dark system.
        QTest::newRow("forced light on dark system") << "LIGHT" << QColor(0x20, 0x20, 0x20) << false;
        // A dark window makes this row tell something: the result can only be dark if the unknown
        // word really fell back to the system colour.
        QTest::newRow("unknown override ignored") << "sepia" << QColor(0x20, 0x20, 0x20) << true;
    }

    void modeDetection() {
        QFETCH(QString, override);
        QFETCH(QColor, window);
        QFETCH(bool, dark);
        // Set even when the row has no override, so an empty value has to count as none.
        qputenv("TAVO_THEME", override.toUtf8());
        QPalette system;
        system.setColor(QPalette::Window, window);
        QCOMPARE(Theme::detectMode(system) == Theme::Mode::Dark, dark);
        // The environment belongs to the whole process, so the override is taken out again before
        // the next row.
        qunsetenv("TAVO_THEME");
    }

    void materialShades() {
        QCOMPARE(MaterialColors::grey(100), QColor(0xF5, 0xF5, 0xF5));
        QCOMPARE(MaterialColors::grey(600), QColor(0x75, 0x75, 0x75));
        QCOMPARE(MaterialColors::orange(), QColor(0xFF, 0x98, 0x00));
        QCOMPARE(MaterialColors::red(700), QColor(0xD3, 0x2F, 0x2F));
        // Has to be registered before the call that warns. The test also fails if the expected
        // message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no shade 123")));
        // An unknown shade answers with shade 500 of the same colour.
        QCOMPARE(MaterialColors::blue(123), MaterialColors::blue(500));
    }

    void glyphs() {
        // Checked first, since the pixel count further down means nothing without the font.
        QVERIFY(ensureMaterialIconFont());
        QCOMPARE(materialGlyph(QStringLiteral("local_shipping")), QString(QChar(0xe558)));
        QCOMPARE(materialGlyph(QStringLiteral("coffee_maker")), QString(QChar(0xeff0)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown icon")));
        // An unknown name gives an empty string, not some other glyph.
        QVERIFY(materialGlyph(QStringLiteral("no_such_icon")).isEmpty());

        // The glyph really comes out of the font: some pixels take the colour.
        const QImage image = materialIcon(QStringLiteral("delete"), Qt::red, 32).pixmap(32, 32).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The condition adds 1 or 0. An opaque pure red pixel counts, while a
                // half-transparent edge pixel with alpha 128 does not.
                inked += pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 50;
            }
        }
        // At a pixel ratio of 1 the image has 1024 pixels; more than 50 inked ones rule out a
        // blank icon. The count is printed on failure.
        QVERIFY2(inked > 50, qPrintable(QString::number(inked)));
    }

    void renders_data() {
        QTest::addColumn<Theme::Mode>("mode");
        QTest::newRow("light") << Theme::Mode::Light;
        QTest::newRow("dark") << Theme::Mode::Dark;
    }

    void renders() {
        QFETCH(Theme::Mode, mode);
        // QTEST_MAIN creates a QApplication in a test that uses widgets, so the cast finds one.
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        Theme::apply(*app, mode);
        QCOMPARE(Theme::isDark(), mode == Theme::Mode::Dark);
        QCOMPARE(app->palette().color(QPalette::Highlight), Theme::primary());

        // Built after the theme is applied, because the icons take Theme::primary() at the moment
        // they are made.
        std::unique_ptr<QWidget> sample(buildSample());
        sample->show();
        QVERIFY(QTest::qWaitForWindowExposed(sample.get()));
        // Points in the sample's coordinates index straight into this image, which holds at a
        // pixel ratio of 1.
        const QImage shot = sample->grab().toImage();
        const QString name =
            mode == Theme::Mode::Dark ? QStringLiteral("theme_dark") : QStringLiteral("theme_light");
        QVERIFY(shot.save(screenshotPath(name)));

        // The light table heading is grey 100 and the selected row is tinted orange.
        auto* table = sample->findChild<QTableView*>(QStringLiteral("table"));
        // Six pixels below the table's top edge lies within the heading; mapTo() turns the point
        // into the sample's coordinates.
        const QPoint headingPoint = table->mapTo(sample.get(), QPoint(table->width() / 2, 6));
        const QColor heading = shot.pixelColor(headingPoint);
        if (mode == Theme::Mode::Light) {
            QCOMPARE(heading, MaterialColors::grey(100));
        }
        // Row 1 is the one buildSample() selected. visualRect() answers in viewport coordinates,
        // so the point is mapped from the viewport, not from the table, whose origin lies above
        // the heading.
        const QRect selected = table->visualRect(table->model()->index(1, 1));
        const QPoint selectedPoint =
            table->viewport()->mapTo(sample.get(), QPoint(selected.right() - 4, selected.center().y()));
        // Light: orange at 10 % over the table; dark: the scheme's primary at 12 %.
        const QColor tint = shot.pixelColor(selectedPoint);
        // Ordinary alpha blending per channel. A base of 255 under a top of 152 at 0.10 gives
        // 229.5 + 15.2, about 245.
        const auto over = [](const QColor& base, const QColor& top, double alpha) {
            return QColor::fromRgbF(base.redF() * (1 - alpha) + top.redF() * alpha,
                                    base.greenF() * (1 - alpha) + top.greenF() * alpha,
                                    base.blueF() * (1 - alpha) + top.blueF() * alpha);
        };
        const QColor expected = mode == Theme::Mode::Light
                                    ? over(Theme::surface(), MaterialColors::orange(), 0.10)
                                    : over(Theme::surface(), Theme::primary(), 0.12);
        // Three steps of tolerance per channel absorb the rounding of the blend.
        QVERIFY2(qAbs(tint.red() - expected.red()) <= 3 && qAbs(tint.green() - expected.green()) <= 3 &&
                     qAbs(tint.blue() - expected.blue()) <= 3,
                 qPrintable(tint.name() + QStringLiteral(" instead of ") + expected.name()));

        // White sidebar texts stay readable in both themes.
        const QColor sidebar = shot.pixelColor(100, shot.height() - 10);
        QCOMPARE(sidebar, Theme::sidebarBackground());
        // lightness() runs from 0 to 255, so the background has to lie in the darker half.
        QVERIFY2(sidebar.lightness() < 128, qPrintable(sidebar.name()));

        // The raised button keeps its 24 × 12 padding.
        auto* raised = sample->findChild<QPushButton*>(QStringLiteral("raised"));
        // Twelve pixels above the text and twelve below make the 24; the padding at the sides is
        // not measured here.
        QVERIFY2(raised->height() >= raised->fontMetrics().height() + 24,
                 qPrintable(QString::number(raised->height())));

        // A styled drop-down still shows its arrow, in the muted text colour.
        QComboBox combo;
        // A window of its own, so the grabbed image holds nothing but the combo box.
        combo.addItem(QStringLiteral("Zone Nord"));
        combo.resize(200, 40);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        const QImage box = combo.grab().toImage();
        const QColor arrow = Theme::onSurfaceVariant();
        int inked = 0;
        // Looks only at the rightmost 32 columns, where the arrow sits, so the item's text is not
        // counted.
        for (int y = 0; y < box.height(); ++y)
            for (int x = box.width() - 32; x < box.width(); ++x) {
                const QColor pixel = box.pixelColor(x, y);
                // Adds up the three channel differences: a pixel off by (5, 5, 5) scores 15 and
                // counts, one off by (10, 10, 10) scores 30 and does not.
                inked += qAbs(pixel.red() - arrow.red()) + qAbs(pixel.green() - arrow.green()) +
                             qAbs(pixel.blue() - arrow.blue()) <
                         24;
            }
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    }

    // A hook changed on a shown widget restyles it at once: its colours, its
    // font, and the padding its size takes (a pill kept the width of its old
    // look, a side menu entry its old highlight).
    void hooksFollowAtRunTime_data() {
        QTest::addColumn<Theme::Mode>("mode");
        QTest::newRow("light") << Theme::Mode::Light;
        QTest::newRow("dark") << Theme::Mode::Dark;
    }

    void hooksFollowAtRunTime() {
        QFETCH(Theme::Mode, mode);
        Theme::apply(*qobject_cast<QApplication*>(QCoreApplication::instance()), mode);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* menu = new QFrame;
        menu->setProperty("sidebar", true);
        menu->setAttribute(Qt::WA_StyledBackground, true);
        auto* entry = new QPushButton(QStringLiteral("Machines"));
        (new QVBoxLayout(menu))->addWidget(entry);
        layout->addWidget(menu);
        auto* pill = new QLabel(QStringLiteral("tout assign\u00e9"));
        // Left alignment keeps the layout from stretching the pill beyond its size hint.
        layout->addWidget(pill, 0, Qt::AlignLeft);
        window.resize(420, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Grabs the window anew on each call, so the colour reflects the hook just set. The point
        // near the top right corner stays clear of the label.
        const auto entryBackground = [&] {
            return window.grab().toImage().pixelColor(entry->mapTo(&window, QPoint(entry->width() - 6, 6)));
        };
        // The reference for the loop below: an entry without a hook shows the sidebar's colour.
        const QColor unlit = entryBackground();
        QCOMPARE(unlit, Theme::sidebarBackground());
        // On, off and on again: the middle step shows that the highlight goes away, the last that
        // it can come back.
        for (const bool selected : {true, false, true}) {
            Theme::setStyleHook(entry, "selected", selected);
            QCOMPARE(entry->font().bold(), selected);
            QCOMPARE(entryBackground() == unlit, !selected);
        }

        const struct {
            const char* look;
            QColor text;
        } looks[] = {{"alert", Theme::alertText()}, {"success", Theme::successText()}, {"alert", Theme::alertText()}};
        // Alert comes twice in the list, so returning to an earlier look is tested as well as
        // taking a new one.
        for (const auto& look : looks) {
            Theme::setStyleHook(pill, "pill", QString::fromLatin1(look.look));
            // Colour, font and size hint are read right after the hook is set, with no event
            // processing between them.
            QCOMPARE(pill->palette().color(QPalette::WindowText), look.text);
            QVERIFY(pill->font().bold());
            // 10 pixels of padding on each side of the bold text.
            const int text = QFontMetrics(pill->font()).horizontalAdvance(pill->text());
            // Measured with the current bold font: for a text 90 pixels wide the hint has to be at
            // least 110.
            QVERIFY2(pill->sizeHint().width() >= text + 20,
                     qPrintable(QStringLiteral("%1 for %2").arg(pill->sizeHint().width()).arg(text)));
        }
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
