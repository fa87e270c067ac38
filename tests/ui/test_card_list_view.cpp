/*
 * Sends mouse, key, menu and screen-reader input to a card list and checks what it reports: a
 * signal with a record's key and an action name, or one with the key of an opened card. A small
 * delegate describes two buttons per card, and the view does the rest, from hit testing to menu
 * entries and accessible actions. Each test builds its own four-zone fixture, so none depends on
 * another. Cards are mostly addressed by key, not by row, because two of the tests replace the
 * records and move them.
 */
#include "domain/configuration/zone.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/record_table_model.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Two buttons per card: "keep" (Enter) and "drop" (Delete), the latter
// disabled for a zone whose name starts with "!".
class TwoButtonCards : public CardDelegate {
public:
    using CardDelegate::CardDelegate;

    // Rectangles are placed relative to the card, in the coordinates of option.rect. With a right
    // edge at 399, Keep covers 299 to 338 and Drop 349 to 388; 8 above, 24 high and 8 below fill
    // the 40 pixels of sizeHint.
    QList<CardButton> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid())
            return {};
        const QRect card = option.rect;
        CardButton keep;
        keep.action = QStringLiteral("keep");
        keep.label = QStringLiteral("Keep");
        keep.rect = QRect(card.right() - 100, card.top() + 8, 40, 24);
        keep.look = CardButton::Look::outlined;
        keep.color = Qt::blue;
        CardButton drop;
        drop.action = QStringLiteral("drop");
        drop.label = QStringLiteral("Drop");
        drop.rect = QRect(card.right() - 50, card.top() + 8, 40, 24);
        drop.iconName = QStringLiteral("delete");
        drop.color = Qt::red;
        drop.enabled = !index.data().toString().startsWith(u'!');
        // Ties the Delete key to this button; Keep has no key and is reached by Enter through
        // enterAction instead.
        drop.key = Qt::Key_Delete;
        return {keep, drop};
    }
    QString enterAction(const QModelIndex&) const override { return m_enter; }
    QString openLabel(const QModelIndex&) const override { return QStringLiteral("Open"); }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, 40}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        paintButtons(painter, option, index);
    }

    // Names the action that Enter runs; while it is unset, Enter opens the card.
    QString m_enter;
};

// Derives the key from the name, so a name used again after a reload stands for the same record at
// another row.
QList<Zone> zones(const QStringList& names) {
    QList<Zone> out;
    for (const QString& name : names)
        out.append(Zone{QStringLiteral("id-") + name, name, std::nullopt});
    return out;
}

// Member order matters: the delegate and both spies need the view, and the model, declared first,
// is destroyed after it. The spies exist before the constructor body runs, so they listen from the
// first record on.
struct Fixture {
    Fixture() {
        model.setRecords(zones({"a", "b", "!c", "d"}));
        view.setModel(&model);
        view.setCardDelegate(delegate);
        view.resize(400, 300);
        view.show();
    }
    QPoint centreOf(const QString& key, const QString& action) const {
        return view.buttonRect(key, action).center();
    }

    RecordTableModel<Zone> model{
        {RecordColumn<Zone>(QString(), [](const Zone& z) { return QVariant(z.name); })},
        nullptr,
        [](const Zone& z) {
            return z.zoneId;
        }};
    CardListView view;
    // The view is the parent and deletes it.
    TwoButtonCards* delegate = new TwoButtonCards(&view);
    QSignalSpy actions{&view, &CardListView::actionTriggered};
    QSignalSpy opened{&view, &CardListView::cardActivated};
};

// Gives each signal as key/action. Here value(1) yields an invalid variant when a signal carries
// one argument, where at(1) would be out of range.
QStringList fired(const QSignalSpy& spy) {
    QStringList out;
    for (const QList<QVariant>& call : spy)
        out.append(call.at(0).toString() + QLatin1Char('/') + call.value(1).toString());
    return out;
}

} // namespace

class TestCardListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pointer_data();
    void pointer();
    void keyboard_data();
    void keyboard();
    void menuNamesTheRecordItOpenedOn();
    void screenReaderActions();
};

void TestCardListView::pointer_data() {
    QTest::addColumn<QString>("pressOn"); // "key/action", or "key/" for the card off its buttons
    QTest::addColumn<QString>("releaseOn");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("click on a button") << "id-b/drop"
                                       << "id-b/drop" << QStringList{"id-b/drop"} << QStringList{};
    QTest::newRow("click on the card") << "id-b/"
                                       << "id-b/" << QStringList{} << QStringList{"id-b/"};
    // The release is over an enabled button of the same card, yet neither button fires: the one
    // pressed has to be the one released.
    QTest::newRow("released off the button") << "id-b/drop"
                                             << "id-b/keep" << QStringList{} << QStringList{};
    // Same action name, different card: the press has to be remembered with its record.
    QTest::newRow("released on another card") << "id-a/drop"
                                              << "id-b/drop" << QStringList{} << QStringList{};
    QTest::newRow("pressed off, released on a button") << "id-b/"
                                                       << "id-b/drop" << QStringList{} << QStringList{};
    QTest::newRow("disabled button") << "id-!c/drop"
                                     << "id-!c/drop" << QStringList{} << QStringList{};
}

// A button acts only on press then release over itself; a press on a button
// never opens the card nor moves the current card (the trash icon of a card
// once also toggled its form).
void TestCardListView::pointer() {
    QFETCH(QString, pressOn);
    QFETCH(QString, releaseOn);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, opened);
    Fixture f;
    // Turns key/action into a viewport position. With nothing after the slash it takes a spot 10
    // pixels inside the card's top left corner, clear of the buttons on the right.
    const auto point = [&](const QString& where) {
        const QString key = where.section(u'/', 0, 0);
        const QString action = where.section(u'/', 1);
        return action.isEmpty() ? f.view.visualRect(f.view.indexOfKey(key)).topLeft() + QPoint(10, 10)
                                : f.centreOf(key, action);
    };
    const QModelIndex currentBefore = f.view.currentIndex();
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, {}, point(pressOn));
    if (!pressOn.endsWith(u'/'))
        QCOMPARE(f.view.currentIndex(), currentBefore);
    QTest::mouseMove(f.view.viewport(), point(releaseOn));
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, point(releaseOn));
    QCOMPARE(fired(f.actions), actions);
    QStringList openedKeys;
    for (const QList<QVariant>& call : f.opened)
        openedKeys.append(call.at(0).toString() + QLatin1Char('/'));
    QCOMPARE(openedKeys, opened);
}

void TestCardListView::keyboard_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("enterAction");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("opened");
    QTest::newRow("Delete presses the button it names")
        << "id-d"
        << "" << int(Qt::Key_Delete) << QStringList{"id-d/drop"} << 0;
    QTest::newRow("Delete on a disabled button") << "id-!c"
                                                 << "" << int(Qt::Key_Delete) << QStringList{} << 0;
    QTest::newRow("Enter opens") << "id-a"
                                 << "" << int(Qt::Key_Return) << QStringList{} << 1;
    // Enter on the keypad here, Return in the row above: both keys count as Enter.
    QTest::newRow("Enter runs the Enter action")
        << "id-a"
        << "keep" << int(Qt::Key_Enter) << QStringList{"id-a/keep"} << 0;
}

void TestCardListView::keyboard() {
    QFETCH(QString, current);
    QFETCH(QString, enterAction);
    QFETCH(int, key);
    QFETCH(QStringList, actions);
    QFETCH(int, opened);
    Fixture f;
    f.delegate->m_enter = enterAction;
    f.view.setCurrentIndex(f.view.indexOfKey(current));
    // Keys go to the view itself, which has the current card; mouse events go to its viewport.
    QTest::keyClick(&f.view, Qt::Key(key));
    QCOMPARE(fired(f.actions), actions);
    QCOMPARE(f.opened.count(), opened);
}

// The menu offers the open entry and every button, a disabled one greyed,
// and acts on the record it was opened on even when a reload moved it.
void TestCardListView::menuNamesTheRecordItOpenedOn() {
    Fixture f;
    std::unique_ptr<QMenu> menu(f.view.buildMenu(f.view.indexOfKey(QStringLiteral("id-!c"))));
    QVERIFY(menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
    QCOMPARE(entries, (QStringList{"Open", "Keep", "Drop (off)"}));

    menu.reset(f.view.buildMenu(f.view.indexOfKey(QStringLiteral("id-b"))));
    // The record b moves from row 1 to row 2 and d takes its place, so a menu bound to the row
    // would report id-d here.
    f.model.setRecords(zones({"x", "d", "b"}));
    menu->actions().at(2)->trigger();
    menu->actions().at(0)->trigger();
    QCOMPARE(fired(f.actions), QStringList{"id-b/drop"});
    QCOMPARE(f.opened.count(), 1);
    QCOMPARE(f.opened.first().first().toString(), QStringLiteral("id-b"));
}

// A screen reader sees each card as a list item named by its text, with the
// card's buttons as actions; after a reload an item names the record of
// its row now.
void TestCardListView::screenReaderActions() {
    Fixture f;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&f.view);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 4);
    QAccessibleInterface* card = list->child(2);
    QCOMPARE(card->role(), QAccessible::ListItem);
    QCOMPARE(card->text(QAccessible::Name), QStringLiteral("!c"));
    QCOMPARE(list->indexOfChild(card), 2);
    QAccessibleActionInterface* actions = card->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), (QStringList{"Open", "Keep", "Drop"}));
    actions->doAction(QStringLiteral("Drop")); // disabled: nothing
    actions->doAction(QStringLiteral("Keep"));
    QCOMPARE(fired(f.actions), QStringList{"id-!c/keep"});
    // The binding comes from the Delete key given in the delegate and is reported even though Drop
    // is disabled on this card.
    QVERIFY(!actions->keyBindingsForAction(QStringLiteral("Drop")).isEmpty());

    // Four cards become three, and child 0 changes from a to d. Drop on it must report id-d, and
    // d's button is enabled where that of !c is not.
    f.model.setRecords(zones({"d", "!c", "a"}));
    QCOMPARE(list->childCount(), 3);
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("d"));
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("!c"));
    list->child(0)->actionInterface()->doAction(QStringLiteral("Drop"));
    QCOMPARE(fired(f.actions), (QStringList{"id-!c/keep", "id-d/drop"}));
}

QTEST_MAIN(TestCardListView)
#include "test_card_list_view.moc"
