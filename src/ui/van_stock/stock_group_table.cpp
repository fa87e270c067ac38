/*
 * Builds one category's block of quantity rows from a StockGroup and keeps each row's total in
 * step with its text. The constructor makes all the widgets and files each row's field and total
 * label under its itemId; afterwards they are reached through those two hashes, so the set of rows
 * is fixed for the life of the widget. Typing flows outwards, through the owner's changed function
 * and then redrawTotal. reloadTexts flows the other way, from the owner's text function into the
 * fields and totals.
 */
#include "ui/van_stock/stock_group_table.h"

#include "domain/l10n/app_localizations.h"
#include "domain/van_stock/van_stock_texts.h"
#include "ui/widgets/mnemonic_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// QLabel otherwise guesses whether its text is rich text, so a name holding something like <b>
// would be rendered as markup instead of shown as written.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

// The options are moved into m_options, so the body has to read m_options; the parameter is left
// in a moved-from state.
StockGroupTable::StockGroupTable(const StockGroup& group, Options options, QWidget* parent)
    : QWidget(parent), m_group(group), m_options(std::move(options)) {
    setObjectName(QStringLiteral("stockGroup_") + group.category.categoryId);
    const bool deletedCategory = group.category.isDeleted();

    auto* icon = plainLabel(group.category.categoryIcon, this);
    QFont iconFont = icon->font();
    iconFont.setPixelSize(20);
    icon->setFont(iconFont);
    if (deletedCategory)
        icon->setProperty("tone", QStringLiteral("faint"));
    QString name = group.category.categoryName;
    if (deletedCategory)
        name += QLatin1Char(' ') + AppLocalizations::deletedSuffix();
    auto* title = plainLabel(name, this);
    title->setObjectName(QStringLiteral("groupTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    if (deletedCategory)
        title->setProperty("tone", QStringLiteral("neutral"));
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(icon);
    heading->addWidget(title);
    heading->addStretch(1);

    auto* table = new QFrame(this);
    table->setObjectName(QStringLiteral("stockTable"));
    table->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    const QStringList headers{VanStockTexts::ingredient(), VanStockTexts::quantity(), VanStockTexts::unit(),
                              VanStockTexts::conversion(), VanStockTexts::total()};
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = plainLabel(headers[column], table);
        header->setProperty("textStyle", QStringLiteral("muted"));
        QFont font = header->font();
        font.setWeight(QFont::DemiBold);
        header->setFont(font);
        grid->addWidget(header, 0, column);
    }

    const QRegularExpression quantities = quantityInputPattern();
    // Row 0 holds the headers, so the first item goes into row 1.
    int row = 1;
    for (const Item& item : group.items) {
        QString itemName = item.name;
        if (item.isDeleted())
            itemName += QLatin1Char(' ') + AppLocalizations::deletedSuffix();
        auto* nameLabel = plainLabel(escapeMnemonic(itemName), table); // a buddy's label reads "&"
        grid->addWidget(nameLabel, row, 0);

        auto* field = new QLineEdit(m_options.text(item), table);
        field->setObjectName(QStringLiteral("quantity_") + item.itemId);
        field->setAccessibleName(itemName + QStringLiteral(" — ") + VanStockTexts::quantity());
        field->setMaximumWidth(110);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setAlignment(Qt::AlignRight);
        field->setValidator(new QRegularExpressionValidator(quantities, field));
        // A field that cannot be typed in is also left out of the Tab order, and shows a dash in
        // place of an empty text.
        if (!m_options.editable(item)) {
            field->setReadOnly(true);
            field->setFocusPolicy(Qt::NoFocus);
            if (field->text().isEmpty())
                field->setText(QStringLiteral("-"));
        } else {
            // textEdited fires for the user's typing but not for setText(), so filling a field
            // from code never calls the owner back. The item is captured by value because the
            // lambda outlives the group passed to the constructor.
            connect(field, &QLineEdit::textEdited, this, [this, item](const QString& text) {
                m_options.changed(item, text);
                redrawTotal(item, text);
            });
        }
        nameLabel->setBuddy(field);
        grid->addWidget(field, row, 1);
        grid->addWidget(plainLabel(item.unit, table), row, 2);
        grid->addWidget(plainLabel(m_options.conversionPrefix + formatQuantity(item.conversionFactor), table),
                        row, 3);
        auto* total = plainLabel(QString(), table);
        total->setObjectName(QStringLiteral("total_") + item.itemId);
        QFont totalFont = total->font();
        totalFont.setWeight(QFont::DemiBold);
        total->setFont(totalFont);
        grid->addWidget(total, row, 4);
        // Both hashes must be filled before redrawTotal() runs, since it looks the total label up
        // by itemId and uses the pointer unchecked.
        m_fields.insert(item.itemId, field);
        m_totals.insert(item.itemId, total);
        redrawTotal(item, field->text());
        ++row;
    }
    // The columns share the width in the ratio 3:2:1:1:2, so the name has the largest claim.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(heading);
    layout->addWidget(table);
}

// The owner's changed function is not run here, as setText() emits no textEdited; each total
// therefore has to be redrawn explicitly.
void StockGroupTable::reloadTexts() {
    for (const Item& item : m_group.items) {
        QLineEdit* field = m_fields.value(item.itemId);
        QString text = m_options.text(item);
        if (field->isReadOnly() && text.isEmpty())
            text = QStringLiteral("-");
        field->setText(text);
        redrawTotal(item, text);
    }
}

// Asks the owner's editable function again for each item, so a field it refuses is never opened.
// Only the read-only flag changes: a closed field keeps its focus policy and its text can still be
// selected.
void StockGroupTable::setTypingAllowed(bool allowed) {
    for (const Item& item : m_group.items)
        if (m_options.editable(item))
            m_fields.value(item.itemId)->setReadOnly(!allowed);
}

// Works from the text it is given, not from the field or the owner. Unreadable text reaches
// formatTotal() as 0.0. The item must be one of this group's.
void StockGroupTable::redrawTotal(const Item& item, const QString& text) {
    // A text that cannot be read has no total; Save names it.
    m_totals.value(item.itemId)->setText(formatTotal(item, parseQuantity(text).value_or(0.0)));
}
