#pragma once

#include "domain/configuration/catalogue_card.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/record_table_model.h"

#include <functional>

// The card list of a catalogue pane, over the controller's cards. A click
// on a card selects it, a click on its bin deletes it; with the keyboard,
// Enter or Space selects the current card and Delete deletes it.
class CatalogueListView : public CardListView {
    Q_OBJECT
public:
    explicit CatalogueListView(QWidget* parent = nullptr);

    // Replaces the cards (the model resets only when they changed).
    void setCards(const QList<CatalogueCard>& cards);
    void setSelectedId(const std::optional<QString>& id);
    const QList<CatalogueCard>& cards() const { return m_model->records(); }
    // The row of the record card `id`, -1 for none.
    int rowOf(const QString& id) const;
    // Where the card of `id` and its delete button are, in viewport coordinates.
    QRect cardRect(const QString& id) const;
    QRect deleteRect(const QString& id) const;

Q_SIGNALS:
    void selectRequested(const QString& id);
    void deleteRequested(const QString& id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const CatalogueCard* cardAt(const QModelIndex& index) const;

    RecordTableModel<CatalogueCard>* m_model;
    std::optional<QString> m_selectedId;
};
