/*
 * Lists the catalogue's cards and turns clicks and keys into requests to select or delete. The
 * model holds the cards, and the delegate reads them back by row to paint them. The highlighted
 * card is kept by id apart from the view's current row: activating a card only emits a signal, and
 * the highlight moves when the owner calls setSelectedId().
 */
#include "ui/configuration/catalogue_list_view.h"

#include "ui/configuration/catalogue_card_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

QList<RecordColumn<CatalogueCard>> columns() {
    return {RecordColumn<CatalogueCard>(QString(), [](const CatalogueCard& card) -> QVariant {
        // What a screen reader reads for the cell.
        QString text = card.emoji.isEmpty() ? card.title : card.emoji + QLatin1Char(' ') + card.title;
        if (card.badge >= 0)
            text += QStringLiteral(" (%1)").arg(card.badge);
        if (!card.subtitle.isEmpty())
            text += QStringLiteral(", ") + card.subtitle;
        return text;
    })};
}

} // namespace

CatalogueListView::CatalogueListView(QWidget* parent)
    : CardListView(parent),
      m_model(new RecordTableModel<CatalogueCard>(columns(), this, [](const CatalogueCard& card) {
          // Headings are no records: they carry no key, so nothing acts on them.
          return card.isRecord() ? card.id : QString();
      })) {
    setModel(m_model);
    setCardDelegate(new CatalogueCardDelegate([this](const QModelIndex& index) { return cardAt(index); },
                                              [this](const QString& id) { return m_selectedId == id; },
                                              this));
    setMenuObjectName(QStringLiteral("catalogueContextMenu"));
    connect(this, &CardListView::cardActivated, this, &CatalogueListView::selectRequested);
    connect(this, &CardListView::actionTriggered, this, [this](const QString& id, const QString& action) {
        if (action == QLatin1String("delete"))
            Q_EMIT deleteRequested(id);
    });
    // The delegate paints the selected card itself; the view's own selection would be a second,
    // competing one.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    // Headings are lower than record cards, so each row has to be measured.
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    viewport()->setAutoFillBackground(false);
    setProperty("viewSurface", QStringLiteral("transparent"));
}

const CatalogueCard* CatalogueListView::cardAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return nullptr;
    // For use at once, not for keeping: setCards() replaces the records.
    return &m_model->record(index.row());
}

void CatalogueListView::setCards(const QList<CatalogueCard>& cards) {
    if (cards == m_model->records())
        return;
    // The id is read before the reset, which clears the current index, so the keyboard stays on
    // the same card even if its row has moved. When that card is gone, or was a heading, no row is
    // restored.
    const QString current = currentIndex().isValid() ? m_model->record(currentIndex().row()).id : QString();
    m_model->setRecords(cards);
    const int row = current.isEmpty() ? -1 : rowOf(current);
    if (row >= 0)
        setCurrentIndex(m_model->index(row, 0));
}

void CatalogueListView::setSelectedId(const std::optional<QString>& id) {
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    // A repaint is enough, since the delegate asks for the selection as it paints and the model
    // does not change.
    viewport()->update();
}

int CatalogueListView::rowOf(const QString& id) const {
    const QList<CatalogueCard>& all = m_model->records();
    for (int row = 0; row < all.size(); ++row) {
        // Headings are skipped even if their id matches.
        if (all.at(row).isRecord() && all.at(row).id == id)
            return row;
    }
    return -1;
}

QRect CatalogueListView::cardRect(const QString& id) const {
    const int row = rowOf(id);
    return row < 0 ? QRect() : visualRect(m_model->index(row, 0));
}

QRect CatalogueListView::deleteRect(const QString& id) const {
    return buttonRect(id, QStringLiteral("delete"));
}

// Space selects too, as on the other lists of the catalogue.
void CatalogueListView::keyPressEvent(QKeyEvent* event) {
    // Headings have an empty key, so Space on one goes on to the base class, as does Space with a
    // modifier.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        !keyOf(currentIndex()).isEmpty()) {
        activate(currentIndex());
        return;
    }
    CardListView::keyPressEvent(event);
}
