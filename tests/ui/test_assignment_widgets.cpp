// The machine assignment dialog, the operator workload bar and the panel of
// clients without coordinates, driven as a user would (clicks and keys), in
// both languages; pictures of each in both themes.
#include "scripted_questions.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/operator_colors.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/route_planning/clients_without_coords_panel.h"
#include "ui/route_planning/machine_assignment_dialog.h"
#include "ui/route_planning/operator_summary_bar.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A client has both coordinates unless told otherwise; pass std::nullopt for either one to make it
// a client without coordinates.
Client client(const QString& id, const QString& name, std::optional<double> lat = 1.0,
              std::optional<double> lng = 2.0) {
    Client c;
    c.clientId = id;
    c.name = name;
    c.latitude = lat;
    c.longitude = lng;
    return c;
}

Machine machine(const QString& serial, const QString& clientId,
                std::optional<QString> location = std::nullopt) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = clientId;
    m.locationId = std::move(location);
    return m;
}

// Year and week match the state built by week(); change them together.
RouteModel route(const QString& id, const QString& op, QStringList clients, QStringList machines) {
    RouteModel r;
    r.companyId = QStringLiteral("co");
    r.routeId = id;
    r.employeeId = op;
    r.year = 2026;
    r.weekNumber = 10;
    r.clientIds = std::move(clients);
    r.machineIds = std::move(machines);
    return r;
}

// The order matters: colours, tiles and chips are checked by position in this list, so op2 goes
// with index 1.
const QList<Operator> kOperators{{"op1", "Ana Lopes"}, {"op2", "Ben Okafor"}, {"op3", "Chloé Martin"}};

// Client "cafe": m-hall (location hall, op1), m-roof (location roof, op2),
// m-free and m-new (no location, nobody; m-new is being renamed to NEW-7),
// m-bin (deleted, nobody). Client "held": h1, h2, both op1.
PlanningState week() {
    Client cafe = client("cafe", "Café du Port");
    cafe.locations = {{"site:cafe:hall", "cafe", "Hall", std::nullopt},
                      {"site:cafe:roof", "cafe", "Terrasse", std::nullopt}};
    Machine renamed = machine("m-new", "cafe");
    renamed.pendingSerial = QStringLiteral("NEW-7");
    // Placed on the roof so that it sorts with m-roof by location; deletedAt is what marks it as
    // deleted.
    Machine binned = machine("m-bin", "cafe", QStringLiteral("site:cafe:roof"));
    binned.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    // The machine list deliberately starts with the located ones, so the dialog has to reorder it:
    // m-free and m-new come third and fourth here but first on screen.
    return PlanningState(2026, 10, kOperators, {cafe, client("held", "Hôtel Bleu")},
                         {machine("m-hall", "cafe", QStringLiteral("site:cafe:hall")),
                          machine("m-roof", "cafe", QStringLiteral("site:cafe:roof")),
                          machine("m-free", "cafe"), renamed, binned, machine("h1", "held"),
                          machine("h2", "held")},
                         {route("r1", "op1", {"cafe", "held"}, {"m-hall", "h1", "h2"}),
                          route("r2", "op2", {"cafe"}, {"m-roof"})});
}

// The result refers into the state, so the state has to outlive it; the tests keep theirs in a
// local variable. An unknown id aborts the whole run, since it can only be a mistake in a test.
const Client& clientOf(const PlanningState& state, const QString& id) {
    for (const Client& c : state.clients())
        if (c.clientId == id)
            return c;
    qFatal("no client %s", qPrintable(id));
}

// Reads the count as a screen reader gets it. An empty operator id asks for the "Available" tile.
QString tileCount(MachineAssignmentDialog& dialog, const QString& operatorId) {
    return dialog.tileFor(operatorId)->accessibleDescription();
}

// The serials come in the dialog's own machine order, not the order in which they were ticked. To
// check the order of selection, look at the serials reported by the assigned signal.
QStringList checked(MachineAssignmentDialog& dialog) {
    QStringList out;
    for (const Machine& m : dialog.assignment().machines())
        if (dialog.checkBoxFor(m.serialNumber)->isChecked())
            out.append(m.serialNumber);
    return out;
}

// A row held by nobody has no valid tint, so callers test isValid() for that case.
QColor tintOf(MachineAssignmentDialog& dialog, const QString& serial) {
    return dialog.rowFor(serial)->property("tint").value<QColor>();
}

// The two halves are joined as they are: "3 mach." and " (2 clients)" give "3 mach. (2 clients)",
// the space belonging to the second.
QString chipText(const OperatorSummaryBar& bar, int index) {
    return bar.chips()[index].machinesText + bar.chips()[index].clientsText;
}

// One report of an assignment. An empty operatorId means that the machines were made available
// again.
struct Reported {
    QStringList serials;
    QString operatorId;
};

} // namespace

// Tests build their own planning state, mostly with week(), and hand it to a widget as constant
// data. What changes after a click is therefore the widget's own working copy, read back through
// its accessors, and the reports it sends out. Rows, labels and buttons are found by object names
// that contain the original serial or operator id, so they do not depend on language or on a
// pending rename.
class TestAssignmentWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { installTranslations(QLocale(QStringLiteral("en"))); }
    void cleanup() {
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void dialogAllHeldOpensWithNothingSelected() {
        const PlanningState state = week();
        // Both machines of this client are held by op1, and only live machines held by nobody
        // start selected, so the selection is empty.
        MachineAssignmentDialog dialog(clientOf(state, "held"), state);
        QCOMPARE(checked(dialog), QStringList());
        QCOMPARE(dialog.findChild<QLabel*>("assignmentSelectedCount")->text(),
                 QStringLiteral("0 sélectionnée(s)"));
        // With nothing selected there is nothing to assign, so the targets are disabled,
        // "Available" (the empty id) among them.
        for (const QString& target :
             {QString(), QStringLiteral("op1"), QStringLiteral("op2"), QStringLiteral("op3")})
            QVERIFY2(!dialog.tileFor(target)->isEnabled(), qPrintable(target));
        // Tiles count this client's machines only: op1 also holds m-hall, but that one belongs to
        // the other client.
        QCOMPARE(tileCount(dialog, "op1"), QStringLiteral("2 machines"));
        QCOMPARE(tileCount(dialog, "op2"), QStringLiteral("0 machine"));
        QCOMPARE(dialog.findChild<QLabel*>("assignmentClient")->text(),
                 QStringLiteral("Hôtel Bleu (2 machines)"));
        QCOMPARE(dialog.width(), 800);
        QVERIFY(dialog.maximumHeight() <= 700);
    }

    void dialogRowsAndTexts() {
        const PlanningState state = week();
        MachineAssignmentDialog dialog(clientOf(state, "cafe"), state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Machines without location first (in list order), then by location id;
        // the rows are stacked in that order.
        const QStringList order{"m-free", "m-new", "m-hall", "m-roof", "m-bin"};
        // Starts below zero so that a first row at y 0 still passes.
        int lastY = -1;
        for (const QString& serial : order) {
            // Measured from the dialog, as rows may sit in different parent widgets. The positions
            // exist only after layout, hence the wait for exposure above.
            const int y = dialog.rowFor(serial)->mapTo(&dialog, QPoint(0, 0)).y();
            QVERIFY2(y > lastY, qPrintable(serial));
            lastY = y;
        }
        // Unheld live machines start selected; the deleted one never.
        QCOMPARE(checked(dialog), (QStringList{"m-free", "m-new"}));
        // A deleted machine keeps its row but cannot be ticked.
        QVERIFY(!dialog.checkBoxFor("m-bin")->isEnabled());
        QCOMPARE(dialog.findChild<QLabel*>("assignmentSelectedCount")->text(),
                 QStringLiteral("2 sélectionnée(s)"));

        // The title shows the pending serial while the object name keeps the current one; the old
        // serial gets a label of its own.
        QCOMPARE(dialog.findChild<QLabel*>("machineTitle:m-new")->text(), QStringLiteral("NEW-7"));
        QCOMPARE(dialog.checkBoxFor("m-new")->accessibleName(), QStringLiteral("NEW-7"));
        QCOMPARE(dialog.findChild<QLabel*>("machineOldSerial:m-new")->text(),
                 QStringLiteral("Ancien : m-new"));
        QCOMPARE(dialog.findChild<QLabel*>("machineLocation:m-hall")->text(), QStringLiteral("Hall"));
        // Without a location there is no label at all, not an empty one.
        QVERIFY(!dialog.findChild<QLabel*>("machineLocation:m-free"));

        const QList<Operator>& ops = state.operators();
        // Held rows are tinted from the colour of their operator, so the expected value is derived
        // the same way instead of being written out.
        QCOMPARE(tintOf(dialog, "m-hall"), MachineAssignmentDialog::rowTint(operatorColor(ops, "op1")));
        QCOMPARE(tintOf(dialog, "m-roof"), MachineAssignmentDialog::rowTint(operatorColor(ops, "op2")));
        QVERIFY(!tintOf(dialog, "m-free").isValid());
        QCOMPARE(tileCount(dialog, QString()), QStringLiteral("3 machines")); // m-free, m-new, m-bin
        QCOMPARE(tileCount(dialog, "op1"), QStringLiteral("1 machine"));
        // op3 holds nothing yet is a valid target, since two machines start selected.
        QVERIFY(dialog.tileFor("op3")->isEnabled());
    }

    void dialogTapAssignsTheSelection() {
        const PlanningState state = week();
        MachineAssignmentDialog dialog(clientOf(state, "cafe"), state);
        QList<Reported> calls;
        // Records each report; the size of the list tells one call with two machines from two
        // calls with one each.
        connect(&dialog, &MachineAssignmentDialog::assigned, &dialog,
                [&](const QStringList& serials, const QString& op) {
                    calls.append({serials, op});
                });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Two machines selected by hand: one call with both, in selection order.
        QTest::mouseClick(dialog.findChild<QToolButton*>("assignmentClearSelection"), Qt::LeftButton);
        // Already held by op2: a held machine does not start selected but can be ticked by hand
        // and moved.
        dialog.checkBoxFor("m-roof")->click();
        // A click on the row's text toggles its box too.
        QTest::mouseClick(dialog.findChild<QLabel*>("machineTitle:m-free"), Qt::LeftButton);
        QTest::mouseClick(dialog.tileFor("op3"), Qt::LeftButton);
        QCOMPARE(calls.size(), 1);
        // m-roof was ticked first, so it comes first here although its row is below m-free.
        QCOMPARE(calls[0].serials, (QStringList{"m-roof", "m-free"}));
        QCOMPARE(calls[0].operatorId, QStringLiteral("op3"));
        // op3 goes from 0 to 2, op2 from 1 to 0, and "Available" from 3 to 2, as m-new and m-bin
        // remain.
        QCOMPARE(tileCount(dialog, "op3"), QStringLiteral("2 machines"));
        QCOMPARE(tileCount(dialog, "op2"), QStringLiteral("0 machine"));
        QCOMPARE(tileCount(dialog, QString()), QStringLiteral("2 machines"));
        const QColor op3 = MachineAssignmentDialog::rowTint(operatorColor(state.operators(), "op3"));
        QCOMPARE(tintOf(dialog, "m-roof"), op3);
        QCOMPARE(tintOf(dialog, "m-free"), op3);
        // Assigning empties the selection, which disables the tiles again until something is
        // ticked.
        QCOMPARE(checked(dialog), QStringList());
        QVERIFY(!dialog.tileFor("op1")->isEnabled());

        // "Available" reports "" and takes the tint away.
        dialog.checkBoxFor("m-hall")->click();
        QTest::mouseClick(dialog.tileFor(QString()), Qt::LeftButton);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1].operatorId, QString());
        // An invalid tint shows that the row no longer belongs to op1.
        QVERIFY(!tintOf(dialog, "m-hall").isValid());

        // "Select all" never takes the deleted machine; "Unassigned" replaces the selection.
        QTest::mouseClick(dialog.findChild<QToolButton*>("assignmentSelectAll"), Qt::LeftButton);
        QCOMPARE(checked(dialog), (QStringList{"m-free", "m-new", "m-hall", "m-roof"}));
        QTest::mouseClick(dialog.findChild<QToolButton*>("assignmentSelectUnassigned"), Qt::LeftButton);
        // m-free and m-roof went to op3 and m-bin is deleted. That leaves m-new, not assigned in
        // this test, and m-hall, just made available.
        QCOMPARE(checked(dialog), (QStringList{"m-new", "m-hall"}));
    }

    void dialogKeyboard() {
        const PlanningState state = week();
        // The third argument names the operator whose tile takes focus when the dialog opens.
        MachineAssignmentDialog dialog(clientOf(state, "cafe"), state, QStringLiteral("op2"));
        QList<Reported> calls;
        connect(&dialog, &MachineAssignmentDialog::assigned, &dialog,
                [&](const QStringList& serials, const QString& op) {
                    calls.append({serials, op});
                });
        dialog.show();
        // Active, not just exposed: focusWidget() is only meaningful once the window has the
        // keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(dialog.tileFor("op2"))); // the preselected operator

        // Tab order: the selection buttons, every live row, every tile, Save.
        QStringList chain;
        QWidget* w = dialog.findChild<QToolButton*>("assignmentClose");
        w->setFocus();
        // The cycle has 14 stops, so 20 presses are enough and still end the loop if focus does
        // not come back to the start.
        for (int i = 0; i < 20; ++i) {
            chain.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget()->objectName() == chain.first())
                break;
        }
        // m-bin is missing because Tab skips disabled widgets. The tiles are present only because
        // m-free and m-new start selected; with an empty selection they would be disabled and drop
        // out.
        QCOMPARE(chain, (QStringList{"assignmentClose", "assignmentSelectUnassigned", "assignmentSelectAll",
                                     "assignmentClearSelection", "machineCheck:m-free", "machineCheck:m-new",
                                     "machineCheck:m-hall", "machineCheck:m-roof", "assignmentOperatorSearch",
                                     "assignmentTargetAvailable", "assignmentTarget:op1",
                                     "assignmentTarget:op2", "assignmentTarget:op3", "assignmentSave"}));

        // Space toggles a row; Enter on a tile assigns and leaves the dialog open.
        QCheckBox* hall = dialog.checkBoxFor("m-hall");
        hall->setFocus();
        QTest::keyClick(hall, Qt::Key_Space);
        QVERIFY(hall->isChecked());
        QTest::keyClick(hall, Qt::Key_Return); // not a Save shortcut
        QVERIFY(dialog.isVisible());
        dialog.tileFor("op2")->setFocus();
        QTest::keyClick(dialog.tileFor("op2"), Qt::Key_Return);
        // Polled, as the click behind the Enter key may arrive only after events have run.
        QTRY_COMPARE(calls.size(), 1);
        // The two machines selected at the start come first, then the one ticked with Space.
        QCOMPARE(calls[0].serials, (QStringList{"m-free", "m-new", "m-hall"}));
        QCOMPARE(calls[0].operatorId, QStringLiteral("op2"));
        QVERIFY(dialog.isVisible());

        // Escape closes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void dialogEveryControlIsNamed() {
        const PlanningState state = week();
        MachineAssignmentDialog dialog(clientOf(state, "cafe"), state);
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            const QString name =
                button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
            // An accessible name or, failing that, the button's own text is needed; a tooltip
            // alone does not count. findChildren also returns hidden buttons, so the dialog need
            // not be shown.
            QVERIFY2(!name.isEmpty(), qPrintable(button->objectName()));
        }
        QCOMPARE(dialog.checkBoxFor("m-bin")->accessibleName(), QStringLiteral("m-bin"));
        QCOMPARE(dialog.findChild<QToolButton*>("assignmentSelectAll")->toolTip(),
                 QStringLiteral("Select all"));
    }

    void showReportsAndCompletesWhenClosed() {
        const PlanningState state = week();
        QWidget host;
        host.show();
        QList<Reported> calls;
        // Becomes null when the dialog is deleted, which is how the end of the test sees the
        // deletion.
        QPointer<MachineAssignmentDialog> opened;
        QCoro::Task<> task = MachineAssignmentDialog::show(
            clientOf(state, "cafe"), &host,
            [&](const QStringList& serials, const QString& op) {
                calls.append({serials, op});
            },
            state);
        opened = shownDialog<MachineAssignmentDialog>();
        QVERIFY(opened);
        QVERIFY(opened->isModal());
        // The task stays unfinished for as long as the dialog is open.
        QVERIFY(!task.isReady());
        // No box is ticked here: the report carries the selection the dialog opened with.
        QTest::mouseClick(opened->tileFor("op1"), Qt::LeftButton);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].serials, (QStringList{"m-free", "m-new"}));
        // The assignment was already reported by the click on the tile; Save is pressed here to
        // close the dialog.
        QTest::mouseClick(opened->findChild<QPushButton*>("assignmentSave"), Qt::LeftButton);
        // The task completes as soon as the dialog closes, while the deletion comes later from the
        // event loop and has to be polled.
        QVERIFY(task.isReady());
        QTRY_VERIFY(!opened); // deleted once closed
    }

    void dialogEmptyClient() {
        const PlanningState state(2026, 10, kOperators, {client("none", "Sans Machine")}, {}, {});
        installTranslations(QLocale(QStringLiteral("fr")));
        MachineAssignmentDialog dialog(clientOf(state, "none"), state);
        QCOMPARE(dialog.findChild<QLabel*>("assignmentEmptyText")->text(),
                 QStringLiteral("Aucune machine pour ce client"));
        QCOMPARE(dialog.findChild<QLabel*>("assignmentTitle")->text(),
                 QStringLiteral("Attribution des machines"));
        // Without machines there are no targets to choose, so the lookup gives null, but the
        // button that closes the dialog remains.
        QVERIFY(!dialog.tileFor(QString()));
        QVERIFY(dialog.findChild<QPushButton*>("assignmentSave"));
    }

    void texts_data() {
        QTest::addColumn<QString>("language");
        // The texts stand in the order in which texts() collects them; a new one has to go into
        // both places.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("en") << "en"
                            << QStringList{"0 machine",
                                           "1 machine",
                                           "2 machines",
                                           "3 sélectionnée(s)",
                                           "2 mach.",
                                           " (1 clients)",
                                           "Clients sans coordonnées (4)",
                                           "Available"};
        // Only the last text differs from the English row. The machine count is singular for 0 and
        // 1 and plural from 2, whereas the client count keeps its plural even for 1.
        QTest::newRow("fr") << "fr"
                            << QStringList{"0 machine",
                                           "1 machine",
                                           "2 machines",
                                           "3 sélectionnée(s)",
                                           "2 mach.",
                                           " (1 clients)",
                                           "Clients sans coordonnées (4)",
                                           "Disponible"};
    }
    void texts() {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        installTranslations(QLocale(language));
        const PlanningState state = week();
        MachineAssignmentDialog dialog(clientOf(state, "cafe"), state);
        QCOMPARE((QStringList{MachineAssignmentDialog::countText(0), MachineAssignmentDialog::countText(1),
                              MachineAssignmentDialog::countText(2), MachineAssignmentDialog::selectedText(3),
                              OperatorSummaryBar::machinesText(2), OperatorSummaryBar::clientsText(1),
                              ClientsWithoutCoordsPanel::titleText(4),
                              dialog.tileFor(QString())->accessibleName()}),
                 expected);
    }

    void barChips() {
        const PlanningState state = week();
        OperatorSummaryBar bar;
        bar.setData(state, {});
        // One chip for each operator, also for one with no work.
        QCOMPARE(bar.chips().size(), 3);
        // op1: m-hall of cafe, h1 and h2 of held; op2: m-roof; op3 nothing.
        QCOMPARE(chipText(bar, 0), QStringLiteral("3 mach. (2 clients)"));
        QCOMPARE(chipText(bar, 1), QStringLiteral("1 mach. (1 clients)"));
        QCOMPARE(chipText(bar, 2), QStringLiteral("0 mach. (0 clients)"));
        // Colours go by position in the operator list: op2 is second, so index 1.
        QCOMPARE(bar.chips()[1].color, operatorColors()[1]);

        // m-roof pending to op3: only op3 counts it, and only op3 is marked.
        PendingChanges pending;
        // A pending change overrides the route, which still lists the machine under op2. The
        // counts become 1 - 1 = 0 for op2 and 0 + 1 = 1 for op3, with cafe as its one client.
        pending.set(QStringLiteral("m-roof"), QStringLiteral("op3"));
        bar.setData(state, pending);
        QCOMPARE(bar.chips()[1].machinesText, QStringLiteral("0 mach."));
        QCOMPARE(chipText(bar, 2), QStringLiteral("1 mach. (1 clients)"));
        // Losing a machine does not mark the operator; only the one receiving it has unsaved
        // changes.
        QVERIFY(!bar.chips()[1].workload.hasPending);
        QVERIFY(bar.chips()[2].workload.hasPending);
        // The mark is also put into words, so it does not depend on seeing the border.
        QVERIFY(bar.accessibleDescription().contains(
            QStringLiteral("Chloé Martin 1 mach. (1 clients) (unsaved changes)")));

        // The pending chip is drawn with its orange border.
        bar.resize(600, bar.heightForWidth(600));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QImage image = bar.grab().toImage();
        const QRect chip = bar.chipRect(2);
        // One pixel below the top edge is inside the border, and the middle of the width keeps
        // clear of the corners. Widget coordinates are used as image pixels, which holds at a
        // device pixel ratio of 1.
        QCOMPARE(image.pixelColor(chip.center().x(), chip.top() + 1),
                 OperatorSummaryBar::pendingBorderColor());
    }

    void barWrapsManyOperators() {
        QList<Operator> many;
        for (int i = 0; i < 40; ++i)
            many.append({QStringLiteral("op%1").arg(i), QStringLiteral("Opérateur %1").arg(i)});
        OperatorSummaryBar bar;
        bar.setData(PlanningState(2026, 10, many, {}, {}, {}), {});
        // The height depends on how the chips wrap, so it is asked for the width that is then set.
        bar.resize(800, bar.heightForWidth(800));
        QCOMPARE(bar.chips().size(), 40);
        // Taller than three chips, so the 40 of them cannot be standing in one line.
        QVERIFY(bar.height() > 3 * bar.chipRect(0).height());
        // Nothing may be cut off: each chip lies fully within the bar.
        for (int i = 0; i < 40; ++i)
            QVERIFY(bar.rect().contains(bar.chipRect(i)));
    }

    // A week loaded after another brings the same clients again; one renamed
    // meanwhile is found by its new name only, the others as before.
    void tableFindsAClientRenamedInTheNextWeek() {
        AttributionTableModel model;
        model.setState(PlanningState(2026, 10, kOperators,
                                     {client("a", "Café du Port"), client("b", "Boulangerie")}, {}, {}),
                       {});
        model.setState(PlanningState(2026, 11, kOperators,
                                     {client("a", "Épicerie Fine"), client("b", "Boulangerie")}, {}, {}),
                       {});
        // Replaces the model's query and returns the ids of the rows left. The query stays in
        // place until the next call.
        const auto found = [&model](const QString& search) {
            AttributionQuery query;
            query.search = search;
            model.setQuery(query);
            QStringList ids;
            for (int row = 0; row < model.rowCount(); ++row)
                ids << model.clientIdAt(row);
            return ids;
        };
        // Found despite the missing accent and the different case, by the name that came with the
        // second week.
        QCOMPARE(found(QStringLiteral("EPICERIE")), QStringList{"a"});
        // Client "a" had this name in the first week; search text kept from then would still find
        // it.
        QCOMPARE(found(QStringLiteral("café")), QStringList{});
        QCOMPARE(found(QStringLiteral("boulang")), QStringList{"b"});
    }

    // The week reloaded with the same operators: the rows follow by client,
    // so a view keeps its current row on the client it was on; a new search too.
    void tableKeepsItsPlaceOverAReload() {
        AttributionTableModel model;
        // Watches the model throughout and turns inconsistent row signals or indexes into test
        // failures, so the incremental updates below are checked as well as their result.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(PlanningState(2026, 10, kOperators,
                                     {client("a", "Alpha"), client("b", "Bravo"), client("c", "Charlie")}, {},
                                     {}),
                       {});
        const auto shown = [&model] {
            QStringList ids;
            for (int row = 0; row < model.rowCount(); ++row)
                ids << model.clientIdAt(row);
            return ids;
        };
        QCOMPARE(shown(), (QStringList{"a", "b", "c"}));
        // A reset would give the right rows too, but it invalidates persistent indexes and makes a
        // view lose its place. Counting resets tells the two apart.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Stands for a view's current cell: row 1, in the first operator column.
        const QPersistentModelIndex onBravo(model.index(1, AttributionTableModel::firstOperatorColumn));

        model.setState(PlanningState(2026, 10, kOperators,
                                     {client("b", "Bravo"), client("c", "Charlie"), client("d", "Delta")}, {},
                                     {}),
                       {});
        QCOMPARE(shown(), (QStringList{"b", "c", "d"}));
        QCOMPARE(resets.count(), 0);
        // Alpha was removed above it, so the index moved from row 1 to row 0 along with Bravo.
        QCOMPARE(onBravo.row(), 0);
        QCOMPARE(onBravo.column(), int(AttributionTableModel::firstOperatorColumn));

        AttributionQuery query;
        query.search = QStringLiteral("r");
        model.setQuery(query);
        // Bravo and Charlie contain an "r", Delta does not.
        QCOMPARE(shown(), (QStringList{"b", "c"}));
        QCOMPARE(onBravo.row(), 0);
        query.search = QStringLiteral("delta");
        model.setQuery(query);
        // The search drops Bravo's row, so an index that followed the client has nowhere left to
        // point.
        QVERIFY(!onBravo.isValid());
        QCOMPARE(resets.count(), 0);
    }

    void panelChips() {
        // A latitude without a longitude is not a position, so this client belongs in the panel
        // too.
        Client half = client("half", "Demi Lune", 1.0, std::nullopt);
        half.machineCount = 2;
        Client lost = client("lost", "Perdu", std::nullopt, std::nullopt);
        // The route lists "half" without any machine; being listed is enough to count as routed.
        // There are no machines in this state, so the number on a chip comes from the client's
        // machineCount.
        const PlanningState state(2026, 10, kOperators, {client("ok", "Placé"), half, lost}, {},
                                  {route("r1", "op1", {"half"}, {})});
        ClientsWithoutCoordsPanel panel;
        QSignalSpy activated(&panel, &ClientsWithoutCoordsPanel::clientActivated);
        panel.setState(state);
        // The test does not call show(), so it is setState that decides whether the panel is
        // hidden.
        QVERIFY(!panel.isHidden());
        QCOMPARE(panel.titleLabel()->text(), QStringLiteral("Clients sans coordonnées (2)"));
        QCOMPARE(panel.chips().size(), 2);
        QCOMPARE(panel.chips()[0]->text(), QStringLiteral("Demi Lune (2)"));
        QCOMPARE(panel.chips()[0]->property("unrouted").toBool(), false); // listed by a route
        QCOMPARE(panel.chips()[1]->property("unrouted").toBool(), true);
        QVERIFY(panel.chips()[1]->focusPolicy() & Qt::TabFocus);

        panel.chips()[0]->click();
        panel.chips()[1]->setFocus();
        QTest::keyClick(panel.chips()[1], Qt::Key_Return);
        // Polled because the Enter key may press the chip only after events have run, unlike the
        // direct click before it.
        QTRY_COMPARE(activated.size(), 2);
        QCOMPARE(activated[0][0].toString(), QStringLiteral("half"));
        QCOMPARE(activated[1][0].toString(), QStringLiteral("lost"));

        // The host may redraw the panel from inside a chip's click.
        connect(&panel, &ClientsWithoutCoordsPanel::clientActivated, &panel, [&] { panel.setState(state); });
        // setState runs here while the clicked chip is still emitting its signal. Deleting that
        // chip on the spot would pull the object away from under its own click.
        panel.chips()[0]->click();
        QCOMPARE(panel.chips().size(), 2);

        // Once every client has coordinates the panel takes no space.
        panel.setState(PlanningState(2026, 10, kOperators, {client("ok", "Placé")}, {}, {}));
        QVERIFY(panel.isHidden());
        QVERIFY(panel.chips().isEmpty());
    }

    void screenshots_data() {
        addLookRows();
    }
    void screenshots() {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        // Language and theme are set before the widgets are built, so they start out with the look
        // of the row.
        applyLook(language, dark);
        // The row's tag ends the file name, so looks do not overwrite each other's pictures.
        const QString suffix = QString::fromLatin1(QTest::currentDataTag());
        const PlanningState state = week();

        MachineAssignmentDialog dialog(clientOf(state, "cafe"), state, QStringLiteral("op1"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(screenshotPath(QStringLiteral("assignment_dialog_") + suffix)));

        QWidget strip;
        strip.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&strip);
        auto* panel = new ClientsWithoutCoordsPanel(&strip);
        Client lost = client("lost", "Boulangerie Sans Adresse", std::nullopt, std::nullopt);
        lost.machineCount = 3;
        // A copy, as the state is constant and the dialog above still uses it. Without its
        // longitude the client shows up in the panel.
        Client cafe = clientOf(state, "cafe");
        cafe.longitude.reset();
        cafe.machineCount = 5;
        QList<Operator> ops = kOperators;
        // Adds op4 to op18, making 18 operators, to fill the bar well beyond the three of the
        // other tests.
        for (int i = 4; i <= 18; ++i)
            ops.append({QStringLiteral("op%1").arg(i), QStringLiteral("Opérateur %1").arg(i)});
        const PlanningState wide(2026, 10, ops, {cafe, lost}, state.machines(), state.routes());
        panel->setState(wide);
        layout->addWidget(panel);
        auto* bar = new OperatorSummaryBar(&strip);
        PendingChanges pending;
        // Gives the picture a chip with the mark for unsaved changes.
        pending.set(QStringLiteral("m-free"), QStringLiteral("op3"));
        bar->setData(wide, pending);
        layout->addWidget(bar);
        strip.resize(1000, strip.sizeHint().height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // Sized again once shown, because the wrapped height depends on the width.
        // heightForWidth() is negative for a layout without such a dependency, and then the size
        // hint serves.
        strip.resize(1000,
                     strip.heightForWidth(1000) > 0 ? strip.heightForWidth(1000) : strip.sizeHint().height());
        QVERIFY(strip.grab().save(screenshotPath(QStringLiteral("workload_bar_") + suffix)));
    }
};

QTEST_MAIN(TestAssignmentWidgets)
#include "test_assignment_widgets.moc"
