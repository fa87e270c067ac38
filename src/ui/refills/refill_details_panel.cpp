/*
 * Shows one of two stacked pages, both built once in the constructor and kept for the panel's
 * lifetime. redraw() reads the controller's selection and either raises the placeholder or refills
 * the labels and the visit model before raising the details page. Nothing here connects to the
 * controller's signals, so whoever changes the selection calls redraw() afterwards. The cards come
 * from a delegate that reads the records out of the model and groups their items with the
 * controller's categories.
 */
#include "ui/refills/refill_details_panel.h"

#include "domain/refills/refill_history_rules.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/refills/refills_history_texts.h"
#include "ui/refills/refill_visit_card_delegate.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// One line of the selection block: an icon, then the text.
QWidget* infoLine(const QString& icon, QLabel* label, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* iconLabel = new QLabel(line);
    iconLabel->setPixmap(materialIcon(icon, Theme::primary(), 18).pixmap(18, 18));
    // The label arrives without a parent; here the line takes it over, so it is destroyed with the
    // line and hidden with it.
    label->setParent(line);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The text can be selected with the mouse, for instance to copy an address.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(iconLabel, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    return line;
}

// Flattens a visit to one comma-separated string, which serves as the text of the model's single
// column. The parts keep a fixed order: machine, time, location, then the items. A visit without a
// location and with two items gives four parts, with no empty one between the time and the first
// item.
QString visitText(const MachineVisit& visit) {
    QStringList parts{RefillsHistoryTexts::machineHeader(visit.machineTypeName, visit.machineSerial),
                      formatVisitTime(visit.visitTime)};
    if (!visit.locationDescription.isEmpty())
        parts.append(visit.locationDescription);
    for (const RefillItem& item : visit.items)
        parts.append(item.itemName + QLatin1Char(' ') + formatQuantity(item.unit, item.quantity));
    return parts.join(QStringLiteral(", "));
}
} // namespace

// The stack is created in the initialiser list because both builders use it as the parent of their
// pages. redraw() comes last: it writes to the labels, the list and the model, which
// buildDetails() creates.
RefillDetailsPanel::RefillDetailsPanel(RefillsHistoryController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_stack(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("refillDetailsPanel"));
    m_placeholder = buildPlaceholder();
    m_details = buildDetails();
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_details);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    redraw();
}

QWidget* RefillDetailsPanel::buildPlaceholder() {
    auto* page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("detailsPlaceholder"));
    const QColor muted = Theme::emptyStateIcon();
    auto* icon = new QLabel(page);
    icon->setPixmap(materialIcon(QStringLiteral("touch_app"), muted, 56).pixmap(56, 56));
    auto* title = new QLabel(RefillsHistoryTexts::selectClient(), page);
    title->setObjectName(QStringLiteral("selectClientLabel"));
    title->setProperty("textStyle", QStringLiteral("title"));
    auto* hint = new QLabel(RefillsHistoryTexts::toSeeVisitDetails(), page);
    hint->setProperty("textStyle", QStringLiteral("muted"));
    auto* layout = new QVBoxLayout(page);
    // Equal stretches above and below keep the three labels together in the middle of the page,
    // whatever its height.
    layout->addStretch(1);
    for (QLabel* label : {icon, title, hint}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return page;
}

QWidget* RefillDetailsPanel::buildDetails() {
    auto* page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("detailsPage"));
    // The four labels are created without a parent and given one by infoLine() below. Members
    // point at them so that redraw() can change their text without rebuilding the page.
    m_date = new QLabel;
    m_date->setObjectName(QStringLiteral("detailsDate"));
    m_operator = new QLabel;
    m_operator->setObjectName(QStringLiteral("detailsOperator"));
    m_client = new QLabel;
    m_client->setObjectName(QStringLiteral("detailsClient"));
    QFont bold = m_client->font();
    bold.setBold(true);
    m_client->setFont(bold);
    m_address = new QLabel;
    m_address->setObjectName(QStringLiteral("detailsAddress"));
    // Names and the address come from the server: never rich text.
    for (QLabel* label : {m_date, m_operator, m_client, m_address})
        label->setTextFormat(Qt::PlainText);

    auto* block = new QFrame(page);
    block->setObjectName(QStringLiteral("detailsBlock"));
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(12, 8, 12, 8);
    blockLayout->addWidget(infoLine(QStringLiteral("calendar_today"), m_date, block));
    blockLayout->addWidget(infoLine(QStringLiteral("person"), m_operator, block));
    blockLayout->addWidget(infoLine(QStringLiteral("store"), m_client, block));
    // The whole line is kept, not just the label, so that redraw() can hide the icon together with
    // an empty address.
    m_addressLine = infoLine(QStringLiteral("location_on"), m_address, block);
    blockLayout->addWidget(m_addressLine);

    m_noVisits = new QLabel(RefillsHistoryTexts::noVisits(), page);
    m_noVisits->setObjectName(QStringLiteral("detailsNoVisits"));
    m_noVisits->setProperty("textStyle", QStringLiteral("muted"));
    m_noVisits->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // The model is a child of the panel. Its column has an empty header, as a list view shows
    // none.
    m_model = new RecordTableModel<MachineVisit>(
        {RecordColumn<MachineVisit>(QString(), [](const MachineVisit& v) { return QVariant(visitText(v)); })},
        this);
    m_visits = new QListView(page);
    m_visits->setObjectName(QStringLiteral("visitList"));
    m_visits->setAccessibleName(RefillsHistoryTexts::title());
    m_visits->setModel(m_model);
    m_visits->setFrameShape(QFrame::NoFrame);
    // The cards are for reading; a click on one selects nothing.
    m_visits->setSelectionMode(QAbstractItemView::NoSelection);
    m_visits->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_visits->setResizeMode(QListView::Adjust);
    // A card's height depends on the items of its visit, so the view has to ask for the size of
    // each row instead of reusing the first.
    m_visits->setUniformItemSizes(false);
    RefillsHistoryController* controller = m_controller;
    // The grouping runs when the delegate asks for it, with the categories the controller holds at
    // that moment. The callback keeps the bare controller pointer, so the controller has to
    // outlive the list.
    m_visits->setItemDelegate(new RefillVisitCardDelegate(
        m_model,
        [controller](const MachineVisit& visit) {
            return groupItemsByCategory(visit.items, controller->itemCategories(), controller->categories());
        },
        m_visits));

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(block);
    // The message and the list have the same stretch, and redraw() shows exactly one of them. A
    // hidden widget takes no room in the layout, so the visible one fills the space under the
    // block.
    layout->addWidget(m_noVisits, 1);
    layout->addWidget(m_visits, 1);
    return page;
}

void RefillDetailsPanel::redraw() {
    const std::optional<ClientSelection>& selection = m_controller->selection();
    if (!selection) {
        // Emptied as well as hidden, so that the visits of the previous client don't stay in the
        // model behind the placeholder.
        m_model->setRecords({});
        m_stack->setCurrentWidget(m_placeholder);
        return;
    }
    m_date->setText(formatDateLong(selection->date));
    m_operator->setText(selection->operatorName);
    m_client->setText(selection->client.clientName);
    m_address->setText(selection->client.clientAddress);
    m_addressLine->setVisible(!selection->client.clientAddress.isEmpty());
    // A client can be selected on a day without visits: the block above is still filled in, and
    // the message takes the place of the list.
    const bool none = selection->client.visits.isEmpty();
    m_noVisits->setVisible(none);
    m_visits->setVisible(!none);
    m_model->setRecords(selection->client.visits);
    // Raised last, once the labels and the model hold the new client.
    m_stack->setCurrentWidget(m_details);
}
