#pragma once

#include "domain/configuration/item.h"
#include "domain/routes/route_model.h"
#include "domain/routes/van_stock_item.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

// The quantities being edited on the van stock screen, per operator, as the
// texts of their fields. Each operator's buffer belongs to one route of the
// selected week and remembers the saved stock its fields were last filled
// from (or last found equal to). A new state of the week is taken in by
// sync():
// - another route (another week) fills the fields afresh;
// - the same route whose fields hold no edits of the user's own (they read
//   as the stock they were filled from) takes the route's saved stock as it
//   now is, so a stock saved elsewhere shows after a reload and is not
//   overwritten with older numbers by the next Save;
// - the same route with edits keeps them; when the saved stock now reads the
//   same as the fields (the save of those edits came back), that stock
//   becomes the one they were filled from.
// Quantities are read in the locale given at construction.
class VanStockBuffers {
public:
    explicit VanStockBuffers(QLocale locale = QLocale()) : m_locale(std::move(locale)) {}

    // Takes in the operator's route as the server now holds it (see above);
    // `catalogue` names the items Save writes, which alone count as edits.
    // Returns true when the fields must show new quantities. An operator
    // without a route loses the buffer.
    bool sync(const QString& operatorId, const std::optional<RouteModel>& route, const QList<Item>& catalogue);
    // Fills the operator's fields from the route's saved stock, whatever they held.
    void fill(const QString& operatorId, const RouteModel& route);

    // The route the operator's buffer belongs to; empty for none.
    QString routeOf(const QString& operatorId) const;
    // The saved stock the fields were filled from.
    QList<VanStockItem> filledFrom(const QString& operatorId) const;
    // Whether the fields hold edits of the user's own: they do not read as
    // the saved stock they were filled from.
    bool hasEdits(const QString& operatorId, const QList<Item>& catalogue) const;

    // A change of a field: its text is kept as typed.
    void setText(const QString& operatorId, const QString& itemId, const QString& text);
    // Empties the operator's fields; what they were filled from stays.
    void reset(const QString& operatorId);

    // stockEdits of the operator: item id -> quantity, 0 for a text that
    // cannot be read (Save refuses it by name).
    QHash<QString, double> edits(const QString& operatorId) const;
    double quantity(const QString& operatorId, const QString& itemId) const;
    // What the item's field holds: the typed text, or the filled quantity
    // as a real number, empty for 0.
    QString text(const QString& operatorId, const QString& itemId) const;
    QHash<QString, QString> texts(const QString& operatorId) const;
    const QLocale& locale() const { return m_locale; }

private:
    struct Buffer {
        QString routeId;
        QList<VanStockItem> filledFrom;
        QHash<QString, QString> texts;
    };
    QLocale m_locale;
    QHash<QString, Buffer> m_buffers;
};
