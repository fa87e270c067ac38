// The planning assistant's dialogs and panel on their own: what the options
// dialog returns, its keyboard (Tab, Enter, Escape), names for screen
// readers, and the visit-day model under QAbstractItemModelTester.

#include "scripted_questions.h"
#include "domain/l10n/translations.h"
#include "run_task.h"
#include "test_env.h"
#include "ui/route_planning/suggestion_options_dialog.h"
#include "ui/route_planning/suggestion_summary_dialog.h"
#include "ui/route_planning/visit_day_load_model.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// The tests find dialog controls by the first field, the employee id. The order matters too: the
// day model's test takes the first two for rows 0 and 1.
const QList<Operator> operators = {{"op1", "Ravi"}, {"op2", "Sophie"}, {"op3", "Kevin"}};

// Asks the accessibility interface, as a screen reader would, so a name that Qt takes from a
// button's own text counts as well. A widget without an interface gives an empty string, which
// fails the name checks too.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}
} // namespace

class TestPlanningAssistantWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_planning_assistant_widgets");
        installTranslations(QLocale(QStringLiteral("en")));
    }
    void optionsAsChosen() {
        SuggestionOptions initial;
        initial.shares.insert("op3", 0.5);
        // The watcher must exist before ask() runs, since runTask does not return until the dialog
        // has closed. The function given here acts on the dialog in the meantime.
        DialogWatcher<SuggestionOptionsDialog> watcher([](SuggestionOptionsDialog* dialog) {
            QVERIFY(dialog->unassignedOnly()->isChecked());
            // Shares are factors in the options and percentages in the spin box: 0.5 is shown as
            // 50, and the 150 entered below comes back as 1.5.
            QCOMPARE(dialog->share("op3")->value(), 50);
            dialog->wholeWeek()->setChecked(true);
            dialog->takesPart("op2")->setChecked(false);
            QVERIFY(!dialog->share("op2")->isEnabled());
            dialog->share("op1")->setValue(150);
            // Enter on the focused share presses the default button, Suggest.
            dialog->share("op1")->setFocus();
            QTest::keyClick(dialog->share("op1"), Qt::Key_Return);
        });
        const std::optional<SuggestionOptions> chosen =
            runTask(SuggestionOptionsDialog::ask(nullptr, operators, initial));
        QVERIFY(chosen);
        QCOMPARE(chosen->scope, SuggestionScope::wholeWeek);
        QCOMPARE(chosen->leftOut, QSet<QString>{"op2"});
        QCOMPARE(chosen->shareOf("op1"), 1.5);
        QCOMPARE(chosen->shareOf("op3"), 0.5);
        // op2 was left out without its share being touched, so shareOf gives the default of 1.0.
        QCOMPARE(chosen->shareOf("op2"), 1.0);
    }

    void escapeCancelsAndNobodyLeftRefuses() {
        DialogWatcher<SuggestionOptionsDialog> watcher([](SuggestionOptionsDialog* dialog) {
            // With everybody unticked there is nobody to suggest for, so the button is disabled
            // and Escape is the way out. The cancelled dialog returns an empty optional.
            for (const Operator& op : operators)
                dialog->takesPart(op.employeeId)->setChecked(false);
            QVERIFY(!dialog->suggestButton()->isEnabled());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(!runTask(SuggestionOptionsDialog::ask(nullptr, operators, {})));
    }

    // Tab runs through every control, each with a name.
    void keyboardAndNames() {
        SuggestionOptionsDialog dialog(operators, {});
        dialog.show();
        // Without an active window there is no focus widget, and the loop would end before
        // reaching anything.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QList<QWidget*> reached;
        // Stops once the focus comes back to a widget already seen, which means one full round.
        // The limit of 40 only ends the loop if that never happens.
        for (int i = 0; i < 40; ++i) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused || reached.contains(focused))
                break;
            reached.append(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QVERIFY(reached.contains(dialog.unassignedOnly()));
        QVERIFY(reached.contains(dialog.suggestButton()));
        for (const Operator& op : operators) {
            QVERIFY(reached.contains(dialog.takesPart(op.employeeId)));
            QVERIFY(reached.contains(dialog.share(op.employeeId)));
            QCOMPARE(accessibleName(dialog.share(op.employeeId)), QStringLiteral("Share of %1").arg(op.name));
        }
        for (QWidget* widget : reached)
            QVERIFY2(!accessibleName(widget).isEmpty(), widget->metaObject()->className());
    }

    void summaryTexts() {
        AttributionSuggestion suggestion;
        // One count of 1 and one of 3 cover both the singular and the plural text.
        suggestion.summary.clientsAssigned = 1;
        suggestion.summary.clientsMoved = 3;
        suggestion.unplaced = {{"c9", UnplacedReason::noCoordinatesNoZone}};
        SuggestionSummaryDialog dialog(suggestion, {{"c9", "Café du Port"}});
        QCOMPARE(dialog.findChild<QLabel*>("suggestionAssigned")->text(), QStringLiteral("1 client given an operator"));
        QCOMPARE(dialog.findChild<QLabel*>("suggestionMoved")->text(),
                 QStringLiteral("3 clients moved to another operator"));
        QCOMPARE(dialog.unplacedList()->item(0)->text(),
                 QStringLiteral("Café du Port — no GPS coordinates and no zone"));
        // The number in the name is the length of the list, here the single client c9.
        QCOMPARE(accessibleName(dialog.unplacedList()), QStringLiteral("Left without an operator (1)"));
    }

    void dayLoadModel() {
        VisitDayLoadModel model;
        // Declared after the model, so it is destroyed first. It watches each later setLoad and
        // fails the test if the model's signals do not fit its rows.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        VisitDayLoad load;
        // Visits run from Monday to Sunday, and the 0 and the first flag both point at Monday. The
        // model only words these findings: they are given here, not worked out from the counts.
        // For op2 the -1 stands for no busiest day.
        OperatorDayLoad ravi{"op1", {3, 1, 1, 1, 1, 1, 0}, 0, {true, false, false, false, false, false, false}};
        load.operators = {ravi, OperatorDayLoad{"op2", {}, -1, {}}};
        model.setLoad(operators.mid(0, 2), {Qt::blue, Qt::green}, load);
        QCOMPARE(model.rowCount(), 2);
        // A plain index is not adjusted when rows change, so reading it again after the next
        // setLoad works only because the same operators keep their rows.
        const QModelIndex monday = model.index(0, VisitDayLoadModel::firstDayColumn);
        QCOMPARE(monday.data().toInt(), 3);
        QCOMPARE(monday.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("3 visits, busiest day, more than half above average"));
        QCOMPARE(model.index(0, VisitDayLoadModel::firstDayColumn + 1).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("1 visit"));
        // Ravi's week adds up to 3 + 1 + 1 + 1 + 1 + 1 + 0 = 8.
        QCOMPARE(model.index(0, VisitDayLoadModel::totalColumn).data().toInt(), 8);
        QCOMPARE(model.headerData(VisitDayLoadModel::firstDayColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Monday"));
        // Same operators: counts change in place; another list: rows follow.
        load.operators[0].visits[0] = 5;
        model.setLoad(operators.mid(0, 2), {Qt::blue, Qt::green}, load);
        QCOMPARE(monday.data().toInt(), 5);
        model.setLoad(operators, {Qt::blue, Qt::green, Qt::red}, load);
        QCOMPARE(model.rowCount(), 3);
        // The third operator has no entry in the load and must still get a row, with a total of 0.
        QCOMPARE(model.index(2, VisitDayLoadModel::totalColumn).data().toInt(), 0);
    }
};

QTEST_MAIN(TestPlanningAssistantWidgets)
#include "test_planning_assistant_widgets.moc"
