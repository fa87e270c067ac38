/*
 * Checks a table model that is described by a list of columns, and the proxy that filters and
 * sorts it, with zones as the sample record. Each test feeds lists in through setRecords and reads
 * them back from the model's cells and roles, and in the proxy tests from the proxy through
 * shownNames. A model built without a key function resets on each new list; one built with a key
 * function is expected to turn the difference into row changes, and to reset only in the cases
 * marked so. Model testers are attached before the first list arrives, so they see the signals of
 * each change.
 */
#include "domain/configuration/zone.h"
#include "ui/widgets/record_table_model.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A zone counts as deleted when its third field holds a timestamp, which the red decoration and
// the proxy's predicate then see through isDeleted(). Names go through fromUtf8 because the cases
// include "Étang".
Zone zone(const char* id, const char* name, bool deleted = false) {
    return Zone{QString::fromUtf8(id), QString::fromUtf8(name),
                deleted ? std::optional<QString>(QStringLiteral("2026-01-01T00:00:00Z")) : std::nullopt};
}

// The entries of a column are positional: header, shown text, decoration, tooltip, sort key.
// "Name" fills all five, while "Id" stops after the text, so the tests can check what a column
// does without the optional ones.
QList<RecordColumn<Zone>> zoneColumns() {
    return {
        {QStringLiteral("Name"), [](const Zone& z) { return QVariant(z.name); },
         [](const Zone& z) { return z.isDeleted() ? QVariant(QColor(Qt::red)) : QVariant(); },
         [](const Zone& z) { return z.zoneId; },
         [](const Zone& z) {
             // Lower-casing puts "alpes" before "Bretagne"; compared as written, the capital B
             // (0x42) would come before the small a (0x61).
             return QVariant(z.name.toLower());
         }},
        {QStringLiteral("Id"),
         [](const Zone& z) {
             return QVariant(z.zoneId);
         }},
    };
}

// Reads the rows through record() and through the proxy's cells at once. A mismatch is written
// into the returned name, so the caller's QCOMPARE fails and prints which row disagrees.
QStringList shownNames(const RecordFilterProxy<Zone>& proxy) {
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        names.append(proxy.record(row).name);
        // The view's cell agrees with the record it maps to.
        if (proxy.index(row, 0).data().toString() != names.last())
            names.last() += QStringLiteral(" (cell differs)");
    }
    return names;
}

} // namespace

class TestRecordTableModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelShowsTheColumnTable();
    // Qt Test finds the cases of a slot by its name plus "_data", so the two must be renamed
    // together.
    void proxyFiltersAndSorts_data();
    void proxyFiltersAndSorts();
    void keyedListAppliesTheDifference_data();
    void keyedListAppliesTheDifference();
};

void TestRecordTableModel::modelShowsTheColumnTable() {
    RecordTableModel<Zone> model(zoneColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spy has to exist before the first setRecords, since that call is one of the five resets
    // counted at the end.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    model.setRecords({zone("z1", "North"), zone("z2", "south", true)});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Id"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("south"));
    QCOMPARE(model.index(1, 0).data(Qt::DecorationRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
    QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("z2"));
    QCOMPARE(model.index(0, 0).data(RecordSortRole).toString(), QStringLiteral("north"));
    // Without a sort key a column sorts by what it shows; without a tooltip it has none.
    QCOMPARE(model.index(1, 1).data(RecordSortRole).toString(), QStringLiteral("z2"));
    QVERIFY(!model.index(1, 1).data(Qt::ToolTipRole).isValid());

    // Replacing the list (longer, as long, empty, shorter) is a reset each
    // time, and the sort keys follow the new records.
    model.setRecords({zone("a", "A"), zone("b", "B"), zone("c", "C")});
    QCOMPARE(model.index(2, 0).data(RecordSortRole).toString(), QStringLiteral("c"));
    model.setRecords({zone("x", "X"), zone("y", "Y"), zone("w", "W")});
    // The list is as long as the one before, so a sort key kept by row number would still read "c"
    // here.
    QCOMPARE(model.index(2, 0).data(RecordSortRole).toString(), QStringLiteral("w"));
    model.setRecords({});
    QCOMPARE(model.rowCount(), 0);
    model.setRecords({zone("d", "D")});
    // One reset for each setRecords call above: two zones, three, three others, none, one.
    QCOMPARE(resets.count(), 5);
    QCOMPARE(model.record(0).zoneId, QStringLiteral("d"));
}

void TestRecordTableModel::proxyFiltersAndSorts_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("everything active, ascending")
        << QString() << Qt::AscendingOrder << QStringList{"alpes", "Bretagne", "Nord", "Étang"};
    QTest::newRow("descending") << QString() << Qt::DescendingOrder
                                << QStringList{"Étang", "Nord", "Bretagne", "alpes"};
    // "alpes" has no n and drops out. The deleted "Centre" does contain one, so this case also
    // shows that both halves of the predicate count.
    QTest::newRow("search") << QStringLiteral("n") << Qt::AscendingOrder
                            << QStringList{"Bretagne", "Nord", "Étang"};
    QTest::newRow("nothing matches") << QStringLiteral("zzz") << Qt::AscendingOrder << QStringList{};
}

// The proxy applies the predicate it is given (here: active zones whose
// name holds the search text) and sorts by the sort key (lower-cased name,
// compared code unit by code unit: accented letters after all plain ones).
void TestRecordTableModel::proxyFiltersAndSorts() {
    QFETCH(QString, search);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, shown);
    RecordTableModel<Zone> model(zoneColumns());
    RecordFilterProxy<Zone> proxy(&model);
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QString searchText;
    proxy.setPredicate(
        [&searchText](const Zone& z) { return !z.isDeleted() && z.name.toLower().contains(searchText); });
    // Sorting is asked for while the model is still empty; the order must hold for the records
    // that arrive afterwards.
    proxy.sort(0, order);

    model.setRecords({zone("z3", "Nord"), zone("z1", "alpes"), zone("z9", "Centre", true),
                      zone("z2", "Bretagne"), zone("z4", "Étang")});
    // The predicate holds a reference to searchText, and the proxy cannot notice that the string
    // changed. Without refilter() the rows would still be those picked with the earlier text.
    searchText = search;
    proxy.refilter();
    QCOMPARE(shownNames(proxy), shown);

    // A new list keeps the filter and the order.
    model.setRecords({zone("z5", "nantes"), zone("z6", "Ain")});
    // The expected list is worked out with the same rule as the predicate: "n" keeps both names
    // and "zzz" keeps neither. The names are written in ascending order and reversed for the
    // descending case.
    QStringList expected;
    for (const QString& name : QStringList{"Ain", "nantes"})
        if (name.toLower().contains(search))
            expected.append(name);
    if (order == Qt::DescendingOrder)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(shownNames(proxy), expected);

    // No predicate: every record, deleted ones included.
    proxy.setPredicate({});
    QCOMPARE(proxy.rowCount(), 2);
}

// "id:name" entries, so a case reads as the two lists it compares.
QList<Zone> zones(const QStringList& entries) {
    // Only the first colon separates: "d:D2" gives the id "d" and the name "D2". None of these
    // zones is deleted.
    QList<Zone> out;
    for (const QString& entry : entries)
        out.append(Zone{entry.section(u':', 0, 0), entry.section(u':', 1), std::nullopt});
    return out;
}

void TestRecordTableModel::keyedListAppliesTheDifference_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("resets");
    const QStringList five{"a:A", "b:B", "c:C", "d:D", "e:E"};
    QTest::newRow("one gone in the middle") << five << QStringList{"a:A", "b:B", "d:D", "e:E"} << false;
    QTest::newRow("runs gone at both ends") << five << QStringList{"c:C"} << false;
    QTest::newRow("one new in the middle")
        << five << QStringList{"a:A", "b:B", "x:X", "c:C", "d:D", "e:E"} << false;
    QTest::newRow("new at both ends")
        << five << QStringList{"x:X", "a:A", "b:B", "c:C", "d:D", "e:E", "y:Y"} << false;
    // The ids stay while two names change, so the rows must stay too and only their cells be
    // renewed.
    QTest::newRow("renamed") << five << QStringList{"a:A", "b:B2", "c:C", "d:D", "e:E2"} << false;
    QTest::newRow("the same again") << five << five << false;
    QTest::newRow("moved") << five << QStringList{"e:E", "a:A", "c:C", "b:B", "d:D"} << false;
    QTest::newRow("all at once") << five << QStringList{"x:X", "d:D2", "a:A", "y:Y", "c:C"} << false;
    QTest::newRow("every record new") << five << QStringList{"x:X", "y:Y"} << false;
    QTest::newRow("emptied") << five << QStringList{} << true;
    // A key given twice cannot say which row is which.
    QTest::newRow("duplicate keys") << five << QStringList{"a:A", "a:A2", "c:C"} << true;
    QTest::newRow("duplicate keys before") << QStringList{"a:A", "a:A2", "c:C"} << five << true;
    // Every other row of a hundred gone: fifty runs would each shift the rows
    // after them, so the list is laid out again instead.
    QStringList hundred;
    QStringList everyOther;
    for (int i = 0; i < 100; ++i) {
        // The numbers are padded to three digits (k000:N000 to k099:N099), so text order and
        // number order agree.
        hundred.append(QStringLiteral("k%1:N%1").arg(i, 3, 10, QLatin1Char('0')));
        if (i % 2 == 0)
            everyOther.append(hundred.last());
    }
    QTest::newRow("scattered removals") << hundred << everyOther << true;
}

// The list reaches the new one exactly, without a reset, and the rows that
// stayed keep their persistent indexes (a view's selection and current row).
void TestRecordTableModel::keyedListAppliesTheDifference() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(bool, resets);
    // The last argument gives the model a key for each record. It lets setRecords match old rows
    // with new ones instead of resetting.
    RecordTableModel<Zone> model(zoneColumns(), nullptr, [](const Zone& z) { return z.zoneId; });
    RecordFilterProxy<Zone> proxy(&model);
    proxy.sort(0, Qt::AscendingOrder);
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecords(zones(before));
    // One persistent index per record, taken in column 1 so that the column can be checked as
    // well. In the case with a key given twice the later row replaces the earlier one here, which
    // does no harm because that case ends at the reset check.
    QHash<QString, QPersistentModelIndex> held;
    for (int row = 0; row < model.rowCount(); ++row)
        held.insert(model.record(row).zoneId, QPersistentModelIndex(model.index(row, 1)));
    // Created after the first list is in, so it counts only what the second setRecords does.
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);

    model.setRecords(zones(after));

    QCOMPARE(model.records(), zones(after));
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.index(row, 0).data().toString(), model.record(row).name);
        QCOMPARE(model.index(row, 1).data(RecordKeyRole).toString(), model.record(row).zoneId);
    }
    QCOMPARE(resetSpy.count(), resets ? 1 : 0);
    // A reset does not carry persistent indexes over, so there is nothing left to compare in these
    // cases.
    if (resets)
        return;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        // The position of the held key in the new list; a position equal to the size means the
        // record is gone and its index must be invalid. In "moved", the index held for "e" goes
        // from row 4 to row 0.
        const qsizetype row = std::find_if(model.records().cbegin(), model.records().cend(),
                                           [&](const Zone& z) { return z.zoneId == it.key(); }) -
                              model.records().cbegin();
        if (row == model.records().size()) {
            QVERIFY2(!it.value().isValid(), qPrintable(it.key()));
        } else {
            QCOMPARE(it.value().row(), int(row));
            QCOMPARE(it.value().column(), 1);
        }
    }
    // The proxy learned of the change only through the model's row signals, so it is compared with
    // a list sorted here independently. "all at once" must give A, C, D2, X, Y.
    QStringList sorted;
    for (const Zone& z : zones(after))
        sorted.append(z.name);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    QCOMPARE(shownNames(proxy), sorted);
}

QTEST_MAIN(TestRecordTableModel)
#include "test_record_table_model.moc"
