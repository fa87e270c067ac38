/*
 * Replaces a combo box's drop-down with a popup holding a search field over a filtered list.
 * Entries live in the box's own model; a filter model between it and the list is attached by
 * showPopup() and detached when the popup closes. Typing changes the filter's needle, keys caught
 * by eventFilter() move the highlight or choose, and choose() closes the popup and reports the
 * choice. List rows and box rows differ while a needle is set, so they must be mapped.
 */
#include "ui/widgets/searchable_combo_box.h"

#include "domain/l10n/app_localizations.h"
#include "shared/utils/search_text.h"
#include "ui/widgets/choice_filter_model.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kMinimumPopupWidth = 240;

} // namespace

SearchableComboBox::SearchableComboBox(QWidget* parent) : DependencyComboBox(parent) {
    // Sized by a few characters, not by measuring thousands of names.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("choicePopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_search = new QLineEdit(m_popup);
    m_search->setObjectName(QStringLiteral("choiceSearch"));
    m_search->setPlaceholderText(AppLocalizations::searchHint());
    // Named at once; showPopup() gives both parts the box's own name.
    m_search->setAccessibleName(AppLocalizations::searchHint());
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    m_filter = new ChoiceFilterModel(this);
    m_list = new QListView(m_popup);
    m_list->setObjectName(QStringLiteral("choiceList"));
    m_list->setAccessibleName(AppLocalizations::searchHint());
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::NoFocus); // keys stay in the search field
    m_list->setMouseTracking(true);
    m_list->setItemDelegate(itemDelegate()); // deleted entries drawn as in the box
    m_list->setModel(m_filter);
    layout->addWidget(m_list);
    m_popup->setFocusProxy(m_search);
    m_search->installEventFilter(this);
    m_popup->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &SearchableComboBox::onSearchChanged);
    connect(m_list, &QAbstractItemView::clicked, this, &SearchableComboBox::choose);
    connect(m_list, &QAbstractItemView::entered, this,
            [this](const QModelIndex& index) { m_list->setCurrentIndex(index); });
}

SearchableComboBox::~SearchableComboBox() = default;

void SearchableComboBox::setChoices(const QList<Choice>& choices, const QVariant& current) {
    hidePopup(); // its rows belong to the model replaced here
    auto* model = new QStandardItemModel(this);
    QList<QStandardItem*> items;
    items.reserve(choices.size() + 1);
    int leading = 0; // entries without value at the head of the list
    bool found = false;
    int currentRow = -1;
    const auto makeItem = [](const QVariant& value, const QString& text, bool deleted) {
        const QString shown = deleted ? text + QLatin1Char(' ') + AppLocalizations::deletedSuffix() : text;
        auto* item = new QStandardItem(shown);
        item->setData(value, Qt::UserRole);
        // Folded once per entry, from the text as shown, so a deleted entry's suffix is part of
        // it.
        item->setData(foldForSearch(shown), ChoiceFilterModel::foldedRole);
        if (deleted)
            item->setData(true, deletedRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    for (const Choice& choice : choices) {
        // Grows only while every entry so far had no value; a later one without value doesn't
        // count.
        if (!choice.value.isValid() && leading == items.size())
            ++leading;
        if (currentRow < 0 && (current.isValid() ? choice.value == current : !choice.value.isValid())) {
            found = true;
            currentRow = int(items.size());
        }
        items.append(makeItem(choice.value, choice.text, choice.deleted));
    }
    if (current.isValid() && !found) {
        // With None and record 1 as choices and 7 as current, leading is 1 and the rows become
        // None, 7, 1.
        items.insert(leading, makeItem(current, current.toString(), false));
        currentRow = leading;
    }
    model->appendColumn(items);
    // Qt deletes a replaced model it owns; any other one of ours goes here.
    const QPointer<QAbstractItemModel> old = this->model();
    // setModel() may select a row by itself; that passing choice must not reach listeners. The
    // earlier blocked state is restored, in case a caller had blocked signals already.
    const bool blocked = blockSignals(true);
    setModel(model);
    blockSignals(blocked);
    // The pointer is null by now if setModel() deleted the old model.
    if (old && old != model && old->parent() == this)
        old->deleteLater();
    // currentRow is still -1 when no value was asked for and every entry has one; the first row is
    // taken then.
    setCurrentIndex(std::max(0, currentRow));
}

bool SearchableComboBox::selectValue(const QVariant& value) {
    for (int row = 0; row < count(); ++row) {
        const QVariant held = itemData(row);
        if (value.isValid() ? held == value : !held.isValid()) {
            setCurrentIndex(row);
            return true;
        }
    }
    return false;
}

bool SearchableComboBox::isPopupVisible() const {
    return m_popup->isVisible();
}

void SearchableComboBox::showPopup() {
    if (m_popup->isVisible() || count() == 0)
        return;
    if (!accessibleName().isEmpty()) {
        m_search->setAccessibleName(accessibleName());
        m_list->setAccessibleName(accessibleName());
    }
    m_filter->setSourceModel(model());
    {
        // Silenced, since onSearchChanged() would move the highlight to the first row; the needle
        // is reset by hand below.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    m_filter->setNeedle(QString());
    // Mapped after the needle is emptied, or an old search could hide the current row.
    const QModelIndex current = m_filter->mapFromSource(model()->index(currentIndex(), 0));
    m_list->setCurrentIndex(current);
    placePopup();
    m_popup->show();
    m_list->scrollTo(current, QAbstractItemView::PositionAtCenter);
    m_search->setFocus(Qt::PopupFocusReason);
}

void SearchableComboBox::hidePopup() {
    if (m_popup->isVisible())
        m_popup->hide();
    // Detached while closed, so that filling the box never refilters.
    m_filter->setSourceModel(nullptr);
    QComboBox::hidePopup();
}

void SearchableComboBox::placePopup() {
    // Taken from the unfiltered count, so the popup keeps its size while typing: 3000 entries with
    // maxVisibleItems() at 10 give 10 rows.
    const int rows = std::clamp(count(), 1, maxVisibleItems());
    const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height() + 6);
    const QMargins margins = m_popup->layout()->contentsMargins();
    const int height = m_search->sizeHint().height() + m_popup->layout()->spacing() + rows * rowHeight +
                       2 * m_list->frameWidth() + margins.top() + margins.bottom() + 2 * m_popup->frameWidth();
    const int width = std::max(this->width(), kMinimumPopupWidth);
    QPoint topLeft = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen* shown = screen()) {
        const QRect available = shown->availableGeometry();
        // Opens upwards only if it overflows below and fits above: with a screen from 0 to 1079,
        // the box at 900, 30 high, and a popup of 300, 1230 is too low, so the top goes to 600.
        if (topLeft.y() + height > available.bottom() && mapToGlobal(QPoint(0, 0)).y() - height >= available.top())
            topLeft.setY(mapToGlobal(QPoint(0, 0)).y() - height);
        // The inner max keeps the bounds in order when the popup is wider than the screen, as
        // std::clamp requires.
        topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() - width)));
    }
    m_popup->setGeometry(QRect(topLeft, QSize(width, height)));
}

void SearchableComboBox::onSearchChanged() {
    // With no match the index at row 0 is invalid, so no row is highlighted and Enter chooses
    // nothing.
    m_filter->setNeedle(m_search->text());
    // The first entry still shown is the one Enter takes.
    m_list->setCurrentIndex(m_filter->index(0, 0));
    m_list->scrollToTop();
}

void SearchableComboBox::choose(const QModelIndex& proxyIndex) {
    // Mapped before hidePopup(), which detaches the filter and makes the proxy index useless.
    const QModelIndex source = m_filter->mapToSource(proxyIndex);
    const int row = source.isValid() ? source.row() : -1;
    hidePopup();
    setFocus(Qt::PopupFocusReason);
    if (row < 0)
        return;
    setCurrentIndex(row);
    // setCurrentIndex() doesn't emit these; QComboBox sends them for a user's choice, even of the
    // row already current.
    Q_EMIT activated(row);
    Q_EMIT textActivated(itemText(row));
}

void SearchableComboBox::moveHighlight(int rows) {
    const int shown = m_filter->rowCount();
    if (shown == 0)
        return;
    // Without a highlight, Down starts at -1 and lands on row 0, Up starts past the end and lands
    // on the last row.
    const int from = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : (rows > 0 ? -1 : shown);
    // Stops at the ends: from row 3 of 5, a page of 9 gives 12, held at 4.
    const int to = std::clamp(from + rows, 0, shown - 1);
    const QModelIndex target = m_filter->index(to, 0);
    m_list->setCurrentIndex(target);
    m_list->scrollTo(target);
}

void SearchableComboBox::keyPressEvent(QKeyEvent* event) {
    // sendEvent() runs eventFilter() first, so arrows, Enter and Escape work from here too.
    if (isPopupVisible()) {
        // Keys sent to the box itself while it is open belong to its search.
        QCoreApplication::sendEvent(m_search, event);
        return;
    }
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && isEnabled()) {
        showPopup();
        if (isPopupVisible()) {
            // Set after showPopup(), which empties the field; the change then filters the list.
            m_search->setText(text);
            return;
        }
    }
    DependencyComboBox::keyPressEvent(event);
}

// Returning true keeps a key from the search field; false lets it through, so letters still edit
// the text.
bool SearchableComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_popup && event->type() == QEvent::Hide) {
        // Closed by a click outside too: detach, as hidePopup does.
        m_filter->setSourceModel(nullptr);
        return false;
    }
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return DependencyComboBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // One row less than a full page, so a row stays in view: 10 gives 9, and 1 still moves by 1.
    const int page = std::max(1, maxVisibleItems() - 1);
    switch (key->key()) {
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_PageDown:
        moveHighlight(page);
        return true;
    case Qt::Key_PageUp:
        moveHighlight(-page);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_list->currentIndex().isValid())
            choose(m_list->currentIndex());
        return true;
    case Qt::Key_Escape:
        hidePopup();
        setFocus(Qt::PopupFocusReason);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Leaving by Tab changes nothing, as Escape.
        hidePopup();
        setFocus(Qt::PopupFocusReason);
        return true;
    default:
        return false;
    }
}
