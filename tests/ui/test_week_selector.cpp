// The week control and its picker under both stepping rules: what they show,
// the week each step and each choice reports, the keyboard, the French texts.

#include "domain/l10n/translations.h"
#include "domain/refills/refill_history_rules.h"
#include "domain/route_planning/week_rules.h"
#include "shared/utils/clock.h"
#include "ui/widgets/enter_activates_buttons.h"
#include "ui/widgets/week_picker.h"
#include "ui/widgets/week_selector.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Failures name the weeks (found by argument lookup, so outside the unnamed namespace).
char* toString(const IsoWeek& week) {
    return qstrdup(qPrintable(week.toString()));
}

namespace {
QList<IsoWeek> weeksOf(const QSignalSpy& spy) {
    QList<IsoWeek> weeks;
    for (const QList<QVariant>& call : spy)
        weeks.append(call.at(0).value<IsoWeek>());
    return weeks;
}

// A control on `week` under the rule a row names ("planning" or "refills"),
// and the weeks it reports.
struct ShownWeek {
    ShownWeek(const QString& rule, IsoWeek week)
        : selector(rule == QLatin1String("planning") ? kPlanningStepping : kRefillStepping),
          spy(&selector, &WeekSelector::weekChosen) {
        selector.setWeek(week);
    }
    QList<IsoWeek> chosen() const { return weeksOf(spy); }

    WeekSelector selector;
    QSignalSpy spy;
};
} // namespace

class TestWeekSelector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        installTranslations(QLocale(QStringLiteral("en")));
        Clock::fix(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    }
    void cleanupTestCase() { Clock::reset(); }

    void showsTheWeekItIsGiven();
    void stepsByTheScreensRule_data();
    void stepsByTheScreensRule();
    void pickerChoice_data();
    void pickerChoice();
    void keyboard();
    void frenchTexts();
};

// Before the screen gives a week there is nothing to step from; once it has,
// the block reads as the week and its dates.
void TestWeekSelector::showsTheWeekItIsGiven() {
    WeekSelector selector(kRefillStepping);
    QSignalSpy chosen(&selector, &WeekSelector::weekChosen);
    auto* block = selector.findChild<QPushButton*>("weekPickerButton");
    for (auto* button : selector.findChildren<QAbstractButton*>())
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
    selector.findChild<QToolButton*>("previousWeekButton")->click();
    selector.findChild<QToolButton*>("nextWeekButton")->click();
    block->click();
    QCOMPARE(chosen.size(), 0);
    QVERIFY(!selector.findChild<WeekPicker*>());

    selector.setWeek({2026, 1});
    QCOMPARE(selector.findChild<QLabel*>("weekLabel")->text(), QStringLiteral("2026-W01"));
    QCOMPARE(selector.findChild<QLabel*>("weekDates")->text(), QStringLiteral("29 Dec - 4 Jan"));
    QCOMPARE(block->accessibleName(), QStringLiteral("2026-W01, 29 Dec - 4 Jan"));
    QCOMPARE(block->toolTip(), QStringLiteral("Select a week"));
}

void TestWeekSelector::stepsByTheScreensRule_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<IsoWeek>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<IsoWeek>("expected");
    const QString next = QStringLiteral("nextWeekButton");
    const QString previous = QStringLiteral("previousWeekButton");
    // The refill history: ISO 8601, 2026 has 53 weeks and 2025 has 52.
    QTest::newRow("ISO: W52 onto W53") << "refills" << IsoWeek{2026, 52} << next << IsoWeek{2026, 53};
    QTest::newRow("ISO: W53 to next W1") << "refills" << IsoWeek{2026, 53} << next << IsoWeek{2027, 1};
    QTest::newRow("ISO: W1 back to W53") << "refills" << IsoWeek{2027, 1} << previous << IsoWeek{2026, 53};
    QTest::newRow("ISO: 52-week year ends at W52")
        << "refills" << IsoWeek{2025, 52} << next << IsoWeek{2026, 1};
    QTest::newRow("ISO: W1 back to a W52") << "refills" << IsoWeek{2026, 1} << previous << IsoWeek{2025, 52};
    QTest::newRow("ISO: mid year") << "refills" << IsoWeek{2026, 10} << previous << IsoWeek{2026, 9};
    // The planning: 52 weeks every year, even in 2026.
    QTest::newRow("planning: W52 to next W1") << "planning" << IsoWeek{2026, 52} << next << IsoWeek{2027, 1};
    QTest::newRow("planning: W1 back to W52, not W53")
        << "planning" << IsoWeek{2027, 1} << previous << IsoWeek{2026, 52};
    QTest::newRow("planning: W53 is left forward")
        << "planning" << IsoWeek{2026, 53} << next << IsoWeek{2027, 1};
    QTest::newRow("planning: W53 back to W52")
        << "planning" << IsoWeek{2026, 53} << previous << IsoWeek{2026, 52};
    QTest::newRow("planning: mid year") << "planning" << IsoWeek{2026, 10} << next << IsoWeek{2026, 11};
}

// Each step reports the week the rule gives; the control itself stays on
// its week until the screen says otherwise.
void TestWeekSelector::stepsByTheScreensRule() {
    QFETCH(QString, rule);
    QFETCH(IsoWeek, from);
    QFETCH(QString, button);
    QFETCH(IsoWeek, expected);
    ShownWeek shown(rule, from);
    shown.selector.findChild<QToolButton*>(button)->click();
    QCOMPARE(shown.chosen(), QList<IsoWeek>{expected});
    QCOMPARE(shown.selector.findChild<QLabel*>("weekLabel")->text(), weekLabel(from.year, from.weekNumber));
}

void TestWeekSelector::pickerChoice_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<IsoWeek>("start");
    QTest::addColumn<QString>("typed"); // pasted at once into the week field
    QTest::addColumn<int>("yearIndex"); // -1: the year box left alone; 2024 … 2028
    QTest::addColumn<bool>("yearFirst");
    QTest::addColumn<QString>("hint"); // the week field's placeholder at the end
    QTest::addColumn<IsoWeek>("expected");
    const IsoWeek w30{2026, 30};
    QTest::newRow("7 selects week 7") << "planning" << w30 << "7" << -1 << true << "1-52" << IsoWeek{2026, 7};
    QTest::newRow("52 is the last") << "planning" << w30 << "52" << -1 << true << "1-52" << IsoWeek{2026, 52};
    QTest::newRow("planning: 53 refused in 2026")
        << "planning" << w30 << "53" << -1 << true << "1-52" << w30;
    QTest::newRow("0 keeps the week") << "planning" << w30 << "0" << -1 << true << "1-52" << w30;
    QTest::newRow("text keeps the week") << "refills" << w30 << "x" << -1 << true << "1-53" << w30;
    QTest::newRow("another year") << "planning" << w30 << "12" << 4 << true << "1-52" << IsoWeek{2028, 12};
    QTest::newRow("year outside the five kept")
        << "planning" << IsoWeek{2031, 30} << "3" << -1 << true << "1-52" << IsoWeek{2031, 3};
    QTest::newRow("ISO: 53 in 2026") << "refills" << w30 << "53" << -1 << true << "1-53" << IsoWeek{2026, 53};
    QTest::newRow("ISO: 53 refused in 2027")
        << "refills" << IsoWeek{2027, 30} << "53" << -1 << true << "1-52" << IsoWeek{2027, 30};
    QTest::newRow("ISO: into a 53-week year")
        << "refills" << IsoWeek{2027, 30} << "53" << 2 << true << "1-53" << IsoWeek{2026, 53};
    // Another year keeps the number where that year has it: W53 becomes W52
    // (not the next year's W1), and a 53 typed too early counts once it fits.
    QTest::newRow("ISO: W53 into a 52-week year")
        << "refills" << IsoWeek{2026, 53} << "" << 3 << true << "1-52" << IsoWeek{2027, 52};
    QTest::newRow("ISO: 53 typed before its year")
        << "refills" << IsoWeek{2025, 30} << "53" << 2 << false << "1-53" << IsoWeek{2026, 53};
    QTest::newRow("planning: today's W53 into another year")
        << "planning" << IsoWeek{2026, 53} << "" << 3 << true << "1-52" << IsoWeek{2027, 52};
}

void TestWeekSelector::pickerChoice() {
    QFETCH(QString, rule);
    QFETCH(IsoWeek, start);
    QFETCH(QString, typed);
    QFETCH(int, yearIndex);
    QFETCH(bool, yearFirst);
    QFETCH(QString, hint);
    QFETCH(IsoWeek, expected);
    ShownWeek shown(rule, start);
    shown.selector.openPicker();
    auto* picker = shown.selector.findChild<WeekPicker*>();
    QVERIFY(picker);
    auto* year = picker->findChild<QComboBox*>("pickerYear");
    QCOMPARE(year->count(), 5);
    QCOMPARE(year->itemText(0), QStringLiteral("2024"));
    QCOMPARE(year->itemText(4), QStringLiteral("2028"));
    QCOMPARE(year->currentIndex(), start.year > 2028 ? -1 : start.year - 2024);
    auto* week = picker->findChild<QLineEdit*>("pickerWeek");
    QCOMPARE(week->text(), QString::number(start.weekNumber));
    const auto type = [&] {
        if (typed.isEmpty())
            return;
        // Pasted at once: typed key by key, "53" would first choose 5.
        week->clear();
        week->insert(typed);
    };
    if (!yearFirst)
        type();
    if (yearIndex >= 0)
        year->setCurrentIndex(yearIndex);
    if (yearFirst)
        type();
    QCOMPARE(week->placeholderText(), hint);
    // Once the year is chosen, the field shows no week that year lacks,
    // unless it was typed afterwards.
    if (yearIndex >= 0 && (typed.isEmpty() || !yearFirst))
        QVERIFY2(week->text().toInt() <= hint.section(u'-', 1).toInt(), qPrintable(week->text()));
    picker->findChild<QPushButton*>("pickerSelect")->click();
    QCOMPARE(shown.chosen(), QList<IsoWeek>{expected});
}

// Tab runs previous, week, next; Space (or Enter, as the application lets
// every focused button take it) opens the picker on the week; there Enter
// selects the typed week and Escape closes it with nothing chosen.
void TestWeekSelector::keyboard() {
    EnterActivatesButtons enter;
    qApp->installEventFilter(&enter);
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* selector = new WeekSelector(kRefillStepping, &window);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(selector);
    selector->setWeek({2026, 30});
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy chosen(selector, &WeekSelector::weekChosen);

    before->setFocus();
    QStringList reached;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(reached, (QStringList{"previousWeekButton", "weekPickerButton", "nextWeekButton"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(weeksOf(chosen), QList<IsoWeek>{(IsoWeek{2026, 31})});
    chosen.clear();

    auto* block = selector->findChild<QPushButton*>("weekPickerButton");
    const auto openWith = [&](Qt::Key key) -> QPointer<WeekPicker> {
        // Back from a closed picker, as a user's focus comes back to the window.
        QApplication::setActiveWindow(&window);
        block->setFocus();
        QTest::keyClick(block, key);
        QPointer<WeekPicker> picker;
        const bool opened = QTest::qWaitFor([&] {
            picker = selector->findChild<WeekPicker*>();
            return picker && picker->isVisible();
        });
        return opened ? picker : nullptr;
    };
    QPointer<WeekPicker> picker = openWith(Qt::Key_Space);
    QVERIFY(picker);
    auto* week = picker->findChild<QLineEdit*>("pickerWeek");
    week->setFocus();
    week->selectAll();
    QTest::keyClicks(week, QStringLiteral("53"));
    QTest::keyClick(week, Qt::Key_Return);
    QTRY_VERIFY(!picker);
    QCOMPARE(weeksOf(chosen), QList<IsoWeek>{(IsoWeek{2026, 53})});
    chosen.clear();

    picker = openWith(Qt::Key_Return);
    QVERIFY(picker);
    QTest::keyClick(picker->findChild<QLineEdit*>("pickerWeek"), Qt::Key_Escape);
    QTRY_VERIFY(!picker);
    QCOMPARE(chosen.size(), 0);
    qApp->removeEventFilter(&enter);
}

// The control's texts come from the French catalogue under its own class
// names, whichever screen holds it.
void TestWeekSelector::frenchTexts() {
    installTranslations(QLocale(QStringLiteral("fr")));
    WeekSelector selector(kPlanningStepping);
    selector.setWeek({2026, 53});
    const QString texts = QStringList{
        selector.findChild<QToolButton*>("previousWeekButton")->toolTip(),
        selector.findChild<QToolButton*>("nextWeekButton")->toolTip(),
        selector.findChild<QPushButton*>("weekPickerButton")->toolTip(),
        selector.findChild<QLabel*>("weekDates")->text(),
    }.join(QStringLiteral(" | "));
    selector.openPicker();
    auto* picker = selector.findChild<WeekPicker*>();
    QStringList pickerTexts{picker->windowTitle()};
    for (auto* label : picker->findChildren<QLabel*>())
        pickerTexts.append(label->text());
    pickerTexts.append(picker->findChild<QPushButton*>("pickerSelect")->text());
    pickerTexts.append(picker->findChild<QPushButton*>("pickerCancel")->text());
    installTranslations(QLocale(QStringLiteral("en")));

    QCOMPARE(texts, QStringLiteral("Semaine précédente | Semaine suivante | Sélectionner une semaine | "
                                   "28 déc. - 3 janv."));
    QCOMPARE(pickerTexts, (QStringList{"Sélectionner une semaine", "Année :", "Semaine :", "Sélectionner",
                                       "Annuler"}));
}

QTEST_MAIN(TestWeekSelector)
#include "test_week_selector.moc"
