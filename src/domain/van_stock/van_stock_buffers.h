#pragma once

#include "domain/routes/route_model.h"
#include "domain/routes/van_stock_item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The quantities being edited on the van stock screen, per operator. Each
// operator's buffer belongs to one route of the selected week: it is filled
// from that route's saved stock the first time the route is seen and kept
// while the same route comes back (a reload after a save), so typing is
// never lost to a reload; another route (another week) fills it afresh.
// Alongside each quantity the buffer keeps the field's text, since Save
// reads what the fields hold.
class VanStockBuffers {
public:
    // Ties the operator's buffer to `route`. Returns true when the buffer was
    // filled afresh (the fields must show the new quantities); an operator
    // without a route loses its buffer.
    bool bind(const QString& operatorId, const std::optional<RouteModel>& route);

    // The route the operator's buffer belongs to; empty for none.
    QString routeOf(const QString& operatorId) const;

    // A change of a field: the text is kept, its number (0 when it is not
    // one) becomes the quantity.
    void setText(const QString& operatorId, const QString& itemId, const QString& text);
    // Fills the operator's quantities and texts from a stock.
    void fill(const QString& operatorId, const QList<VanStockItem>& stock);
    // Empties the operator's quantities and texts.
    void reset(const QString& operatorId);

    // stockEdits of the operator: item id -> quantity.
    QHash<QString, double> edits(const QString& operatorId) const;
    double quantity(const QString& operatorId, const QString& itemId) const;
    // What the item's field holds: the typed text, or the buffered quantity
    // as a real number, empty for 0.
    QString text(const QString& operatorId, const QString& itemId) const;
    QHash<QString, QString> texts(const QString& operatorId) const;

private:
    struct Buffer {
        QString routeId;
        QHash<QString, double> edits;
        QHash<QString, QString> texts;
    };
    QHash<QString, Buffer> m_buffers;
};
