#pragma once

#include "domain/van_stock/van_stock_rules.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

// One category's block of a van stock form: the category's emoji and name
// above a grid of five columns (ingredient, quantity, unit, conversion,
// total). The quantity fields are made row by row, so Tab walks them in
// reading order, and take digits with at most one decimal separator
// (isQuantityInput), read in the interface language. The owner says what
// each field starts with, whether it is editable, and hears of every change;
// the totals redraw themselves.
class StockGroupTable : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The field's text for an item.
        std::function<QString(const Item&)> text;
        // Whether the item's quantity is typed (else a read-only box).
        std::function<bool(const Item&)> editable;
        // Called with each new text of an editable field.
        std::function<void(const Item&, const QString&)> changed;
        // The conversion column's text: "2.0", or the dialog's "× 2.0".
        QString conversionPrefix;
    };

    StockGroupTable(const StockGroup& group, Options options, QWidget* parent = nullptr);

    // The quantity field of an item; nullptr for none.
    QLineEdit* field(const QString& itemId) const { return m_fields.value(itemId); }
    const QHash<QString, QLineEdit*>& fields() const { return m_fields; }
    // Puts new texts in every field from the owner's text function.
    void reloadTexts();
    // Opens or closes to typing the fields that are editable (a write
    // running closes them); the others stay read-only.
    void setTypingAllowed(bool allowed);

private:
    void redrawTotal(const Item& item, const QString& text);

    StockGroup m_group;
    Options m_options;
    QHash<QString, QLineEdit*> m_fields;
    QHash<QString, QLabel*> m_totals;
};
