// The planning week selector and its picker: what they show and what they report.

#include "shared/utils/clock.h"
#include "ui/route_planning/week_picker_dialog.h"
#include "ui/route_planning/week_selector.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Drives the week selector and the picker it opens through their own child widgets, found by
// object name, and reads the outcome from labels and signal spies. The picker tests set a starting
// week, attach the spy, open the picker and only then click, because a spy records just what is
// emitted after it exists. The clock stands at 15 December 2026 from before the first test until
// after the last, and the expected picker years, 2024 to 2028, are centred on that year.
class TestWeekSelector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Clock::fix(QDateTime(QDate(2026, 12, 15), QTime(10, 0))); }
    void cleanupTestCase() { Clock::reset(); }

    void showsLabelAndDatesAndReportsSteps() {
        WeekSelector selector;
        // Week 1 of 2026 starts on a Monday in December 2025, so the label must say 2026 while the
        // dates cross the year boundary.
        selector.setWeek(2026, 1);
        QCOMPARE(selector.findChild<QLabel*>("weekLabel")->text(), QStringLiteral("2026-W01"));
        QCOMPARE(selector.findChild<QLabel*>("weekDates")->text(), QStringLiteral("29 Dec - 4 Jan"));
        QSignalSpy previous(&selector, &WeekSelector::previousRequested);
        QSignalSpy next(&selector, &WeekSelector::nextRequested);
        // One click back and two forward: the unequal counts would expose two swapped signals.
        selector.findChild<QToolButton*>("previousWeekButton")->click();
        selector.findChild<QToolButton*>("nextWeekButton")->click();
        selector.findChild<QToolButton*>("nextWeekButton")->click();
        QCOMPARE(previous.size(), 1);
        QCOMPARE(next.size(), 2);
        for (auto* button : selector.findChildren<QAbstractButton*>())
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
    }

    void pickerTypedWeek_data() {
        QTest::addColumn<int>("startYear");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("yearIndex"); // -1: leave the year box alone
        QTest::addColumn<int>("expectedYear");
        QTest::addColumn<int>("expectedWeek");
        QTest::newRow("7 selects week 7") << 2026 << "7" << -1 << 2026 << 7;
        QTest::newRow("53 keeps the week") << 2026 << "53" << -1 << 2026 << 30;
        QTest::newRow("0 keeps the week") << 2026 << "0" << -1 << 2026 << 30;
        QTest::newRow("text keeps the week") << 2026 << "x" << -1 << 2026 << 30;
        QTest::newRow("52 is the last") << 2026 << "52" << -1 << 2026 << 52;
        // Index 4 is 2028, since the list starts at 2024.
        QTest::newRow("another year") << 2026 << "12" << 4 << 2028 << 12;
        QTest::newRow("year outside the five kept") << 2031 << "3" << -1 << 2031 << 3;
    }

    void pickerTypedWeek() {
        QFETCH(int, startYear);
        QFETCH(QString, typed);
        QFETCH(int, yearIndex);
        QFETCH(int, expectedYear);
        QFETCH(int, expectedWeek);
        WeekSelector selector;
        // Week 30 is the starting point, so a row expecting 30 means the typed text was refused.
        selector.setWeek(startYear, 30);
        QSignalSpy chosen(&selector, &WeekSelector::weekSelected);
        selector.openPicker();
        // The picker has to be alive as a child once openPicker() returns; a call that blocked
        // until the dialog closed would never reach the clicks below.
        auto* picker = selector.findChild<WeekPickerDialog*>();
        QVERIFY(picker);
        auto* year = picker->findChild<QComboBox*>("pickerYear");
        QCOMPARE(year->count(), 5);
        QCOMPARE(year->itemText(0), QStringLiteral("2024"));
        QCOMPARE(year->itemText(4), QStringLiteral("2028"));
        if (startYear > 2028)
            QCOMPARE(year->currentIndex(), -1);
        if (yearIndex >= 0)
            year->setCurrentIndex(yearIndex);
        auto* week = picker->findChild<QLineEdit*>("pickerWeek");
        QCOMPARE(week->placeholderText(), QStringLiteral("1-52"));
        // Pasted at once: typed key by key, "53" would first choose 5.
        week->clear();
        week->insert(typed);
        picker->findChild<QPushButton*>("pickerSelect")->click();
        // Refused text still reports once, carrying the week that was kept.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), expectedYear);
        QCOMPARE(chosen.at(0).at(1).toInt(), expectedWeek);
    }

    void pickerCancelChoosesNothing() {
        WeekSelector selector;
        selector.setWeek(2026, 30);
        QSignalSpy chosen(&selector, &WeekSelector::weekSelected);
        selector.openPicker();
        auto* picker = selector.findChild<WeekPickerDialog*>();
        picker->findChild<QPushButton*>("pickerCancel")->click();
        QCOMPARE(chosen.size(), 0);
    }
};

QTEST_MAIN(TestWeekSelector)
#include "test_week_selector.moc"
