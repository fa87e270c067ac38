// The drop-down that filters as the user types: what Enter, a click and
// Escape leave as value, the entries that are not records, and a current
// record the list does not hold.
#include "screenshots.h"
#include "ui/theme/theme.h"
#include "ui/widgets/choice_filter_model.h"
#include "ui/widgets/searchable_combo_box.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The list order differs from the id order on purpose of the tests: "client-3" stands before
// "client-2", so typing "caf" must highlight Cafétéria Nord first. The entry without record has an
// invalid QVariant as id, and the true in the last entry marks it as deleted.
QList<SearchableComboBox::Choice> clients() {
    return {
        {QVariant(), QStringLiteral("None")},
        {QStringLiteral("client-1"), QStringLiteral("Boulangerie Martin")},
        {QStringLiteral("client-3"), QStringLiteral("Cafétéria Nord")},
        {QStringLiteral("client-2"), QStringLiteral("Café de Paris")},
        {QStringLiteral("client-4"), QStringLiteral("Crèmerie du Port"), true},
    };
}

// Reads the model behind the popup's list, not the items of the box, so the result is what the
// filter lets through, in the order shown.
QStringList shownTexts(const QListView* list) {
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts.append(list->model()->index(row, 0).data().toString());
    return texts;
}

} // namespace

class TestSearchableComboBox : public QObject {
    Q_OBJECT

private:
    // The window owns the box as its child. m_box is a plain pointer to it, valid from init()
    // until cleanup() resets the window.
    std::unique_ptr<QWidget> m_window;
    SearchableComboBox* m_box = nullptr;

private Q_SLOTS:
    // Runs before each test and each data row, so every one starts from a fresh box with
    // "client-1" as its value. The focus comes last, once the window is on screen, because the
    // first key of a test goes to the closed box.
    void init() {
        m_window = std::make_unique<QWidget>();
        m_box = new SearchableComboBox(m_window.get());
        m_box->setAccessibleName(QStringLiteral("Client"));
        m_box->setChoices(clients(), QStringLiteral("client-1"));
        m_window->resize(400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_box->setFocus();
    }
    void cleanup() { m_window.reset(); }

    // Typing on the closed box opens it with the letters typed; the match
    // ignores accents and case; Enter takes the highlighted entry's id.
    void typingFiltersAndEnterChoosesTheId_data() {
        // "typed" is the search text, "downs" the number of Down presses before Enter, "shown" the
        // entries left by the filter and "chosen" the id expected at the end. An empty "chosen"
        // stands for the entry without record.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("accent left out, upper case") << "CAFE D" << 0 << QStringList{"Café de Paris"} << "client-2";
        QTest::newRow("first match highlighted") << "caf" << 0 << QStringList{"Cafétéria Nord", "Café de Paris"}
                                                 << "client-3";
        QTest::newRow("Down moves to the next match") << "caf" << 1
                                                      << QStringList{"Cafétéria Nord", "Café de Paris"} << "client-2";
        QTest::newRow("Down stops at the last match") << "caf" << 5
                                                      << QStringList{"Cafétéria Nord", "Café de Paris"} << "client-2";
        // The suffix "(deleted)" is not in the name given by clients(); the widget adds it to the
        // entry's text. The search still finds the entry by "creme", without the accent of the
        // name.
        QTest::newRow("deleted entry is found by its name") << "creme" << 0 << QStringList{"Crèmerie du Port (deleted)"}
                                                            << "client-4";
        QTest::newRow("the entry without record") << "non" << 0 << QStringList{"None"} << QString();
    }
    void typingFiltersAndEnterChoosesTheId() {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(QStringList, shown);
        QFETCH(QString, chosen);
        QSignalSpy activated(m_box, &QComboBox::activated);
        // The text is typed in two parts, since the focus moves on the way. For "caf", the "c"
        // goes to the closed box, which must open and pass it to the search field; then "af" is
        // typed in the field itself.
        QTest::keyClicks(m_box, typed.left(1));
        QVERIFY(m_box->isPopupVisible());
        QCOMPARE(m_box->searchField()->text(), typed.left(1));
        QTest::keyClicks(m_box->searchField(), typed.mid(1));
        // The tester checks the filtered model for consistency as soon as it is built, and again
        // on the model's later signals until the test ends.
        QAbstractItemModelTester tester(m_box->popupList()->model());
        QCOMPARE(shownTexts(m_box->popupList()), shown);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(m_box->searchField(), Qt::Key_Down);
        QTest::keyClick(m_box->searchField(), Qt::Key_Return);
        QVERIFY(!m_box->isPopupVisible());
        QCOMPARE(m_box->currentData().toString(), chosen);
        // An invalid QVariant also turns into an empty string, so the line above cannot tell "no
        // record" from an empty id. This one does: only the entry without record may give an
        // invalid value.
        QCOMPARE(m_box->currentData().isValid(), !chosen.isEmpty());
        // One choice must be announced once, whatever number of Down presses came before it.
        QCOMPARE(activated.size(), 1);
        QVERIFY(m_box->hasFocus());
    }

    void escapeAndTabKeepTheValue_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void escapeAndTabKeepTheValue() {
        // The key travels through the table as an int and is cast back to Qt::Key where it is
        // pressed.
        QFETCH(int, key);
        // The spy starts after init() has set the choices, so it counts only changes made through
        // the popup. Typing "paris" leaves another entry than the current one in the list, and
        // closing with either key must not take it.
        QSignalSpy changed(m_box, &QComboBox::currentIndexChanged);
        m_box->showPopup();
        QTest::keyClicks(m_box->searchField(), QStringLiteral("paris"));
        QTest::keyClick(m_box->searchField(), Qt::Key(key));
        QVERIFY(!m_box->isPopupVisible());
        QCOMPARE(m_box->currentData().toString(), QStringLiteral("client-1"));
        QCOMPARE(m_box->currentText(), QStringLiteral("Boulangerie Martin"));
        QCOMPARE(changed.size(), 0);
        // Opened again, the whole list is back, the current entry highlighted.
        m_box->showPopup();
        QCOMPARE(m_box->searchField()->text(), QString());
        QCOMPARE(m_box->popupList()->model()->rowCount(), clients().size());
        QCOMPARE(m_box->popupList()->currentIndex().data().toString(), QStringLiteral("Boulangerie Martin"));
        m_box->hidePopup();
    }

    void clickChoosesTheEntryUnderTheMouse() {
        m_box->showPopup();
        QTest::keyClicks(m_box->searchField(), QStringLiteral("paris"));
        QListView* list = m_box->popupList();
        // Row 0 of the filtered list is Café de Paris, which is row 3 in clients(). The box has to
        // translate the clicked row back to the full list; taking row 0 as it is would choose
        // "None".
        const QModelIndex paris = list->model()->index(0, 0);
        // visualRect() is in the coordinates of the viewport, which is also the widget that
        // receives a list's mouse events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(paris).center());
        QVERIFY(!m_box->isPopupVisible());
        QCOMPARE(m_box->currentData().toString(), QStringLiteral("client-2"));
    }

    // A current record the loaded list does not hold shows by its id, as its
    // own entry after "None", and can be chosen back after another choice.
    void missingRecordKeepsItsOwnEntry() {
        m_box->setChoices(clients(), QStringLiteral("client-99"));
        // "None" keeps index 0 and the missing record goes in at 1, which moves Boulangerie Martin
        // to 2. The box then holds 6 entries for the 5 given.
        QCOMPARE(m_box->currentIndex(), 1);
        QCOMPARE(m_box->currentText(), QStringLiteral("client-99"));
        QCOMPARE(m_box->currentData().toString(), QStringLiteral("client-99"));
        QCOMPARE(m_box->count(), clients().size() + 1);
        m_box->showPopup();
        QTest::keyClicks(m_box->searchField(), QStringLiteral("99"));
        QCOMPARE(shownTexts(m_box->popupList()), QStringList{"client-99"});
        m_box->hidePopup();

        // No current record: the first entry without value.
        m_box->setChoices(clients(), QVariant());
        QCOMPARE(m_box->currentText(), QStringLiteral("None"));
        // The count is back to 5: the entry made for "client-99" belonged to the earlier call and
        // does not survive a new setChoices().
        QCOMPARE(m_box->count(), clients().size());
    }

    void popupPartsCarryTheBoxName() {
        m_box->showPopup();
        QCOMPARE(m_box->searchField()->accessibleName(), QStringLiteral("Client"));
        QCOMPARE(m_box->popupList()->accessibleName(), QStringLiteral("Client"));
        QCOMPARE(m_box->accessibleName(), QStringLiteral("Client"));
        m_box->hidePopup();
        // A look by eye in both themes, "cr" typed: the deleted entry keeps its marks.
        for (const bool dark : {false, true}) {
            Theme::apply(*qApp, dark ? Theme::Mode::Dark : Theme::Mode::Light);
            m_box->showPopup();
            QTest::keyClicks(m_box->searchField(), QStringLiteral("cr"));
            m_box->popup()->grab().save(screenshotPath(dark ? QStringLiteral("searchable_choice_popup_dark")
                                                            : QStringLiteral("searchable_choice_popup_light")));
            // Closing between the two themes lets the next turn open the popup with an empty
            // search field. If the first "cr" were still there, the second would make it "crcr",
            // which matches no entry.
            m_box->hidePopup();
        }
    }
};

QTEST_MAIN(TestSearchableComboBox)
#include "test_searchable_combo_box.moc"
