/*
 * Draws the home dashboard: counter cards, quick actions and a wrapping list of operator chips,
 * under a header with a refresh button. The constructor builds the widgets once, draws the
 * controller's initial state and then starts a load. When the controller or its load state reports
 * a change, redraw() copies the counts and operators into the existing widgets, so no widget is
 * rebuilt. Clicks go the other way, to the pane host, and the shell flag decides whether they may
 * switch panes. The card grid also depends on the pane's width and is rearranged on resize.
 */
#include "ui/home/home_pane.h"

#include "domain/dashboard/dashboard_shell.h"
#include "domain/dashboard/home_controller.h"
#include "domain/dashboard/home_texts.h"
#include "domain/l10n/app_localizations.h"
#include "domain/status/load_state.h"
#include "ui/widgets/pane_header.h"
#include "ui/home/counter_card.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/status_pane.h"

#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// One operator as a chip: a round avatar with the name's initial, then the name.
class OperatorChipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Leaves room for exactly the text width that paint() computes. The 60 pixels added are
    // margins, avatar and gaps: a name 100 pixels wide gives a 160-pixel item, and paint() ends up
    // with 160 - 60 = 100 for the text. Names wider than 260 stop at 320 and are elided. Change
    // these numbers together with those in paint().
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString name = index.data().toString();
        return {std::min(option.fontMetrics.horizontalAdvance(name), 260) + 28 + 8 + 16 + 8, 44};
    }

    // Draws the outline, the avatar and the name in that order, since the avatar lies on top of
    // the filled chip. The view shares one painter between items, hence the save and restore
    // around the changes to pen, brush and font.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString name = index.data().toString();
        const QRect chip = option.rect.adjusted(4, 4, -4, -4);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Selection is turned off in the list, so the outline colour is what shows the item with
        // keyboard focus.
        painter->setPen(QPen(option.state & QStyle::State_HasFocus ? Theme::primary()
                                                                    : Theme::outline(),
                             1));
        // The list's own background is transparent: the chip takes the surface colour.
        painter->setBrush(Theme::surface());
        // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps its
        // straight edges sharp when antialiased. A radius of half the height gives fully round
        // ends.
        painter->drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), chip.height() / 2.0,
                                 chip.height() / 2.0);
        // With the 44-pixel item the chip is 36 high, so the avatar sits (36 - 28) / 2 = 4 pixels
        // from its top, the same as from its left edge.
        const QRect avatar(chip.left() + 4, chip.top() + (chip.height() - 28) / 2, 28, 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::primary());
        painter->drawEllipse(avatar);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(Theme::onPrimary());
        painter->drawText(avatar, Qt::AlignCenter, operatorInitial(name));
        painter->setFont(option.font);
        painter->setPen(Theme::onSurface());
        // Starts 8 pixels after the avatar and stops 12 before the chip's right edge, clear of the
        // round end.
        const QRect text(avatar.right() + 8, chip.top(), chip.right() - 12 - avatar.right() - 8, chip.height());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(name, Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

// buildContent() has to run before the first redraw(), which writes to the cards, the count label
// and the operator model created there. The controller is a child of the pane and is deleted with
// it.
HomePane::HomePane(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host), m_shellCallbacks(services.shellCallbacks),
      m_controller(new HomeController(services.api, this)) {
    setObjectName(QStringLiteral("homePane"));
    auto* header = new PaneHeader(HomeTexts::title(), services.sidebar, this);
    QToolButton* refresh =
        header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(), QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, this, &HomePane::reload);

    // The callback gives the status pane the same reload as the header's refresh button.
    m_status = new StatusPane(m_controller->loadState(), buildContent(), [this] { reload(); }, this);
    m_status->setErrorMessage(
        [](const QString& text) -> QString { return HomeTexts::loadingError() + QLatin1Char('\n') + text; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_status, 1);

    // Both signals lead to the same redraw(). It reads the full state each time, so it does not
    // matter which one arrives first or whether both do.
    connect(m_controller->loadState(), &LoadState::changed, this, &HomePane::redraw);
    connect(m_controller, &HomeController::changed, this, &HomePane::redraw);
    // Draws the starting state before the load is requested, so the widgets are consistent without
    // waiting for a signal.
    redraw();
    reload();
}

HomePane::~HomePane() = default;

LoadState* HomePane::loadState() const {
    return m_controller->loadState();
}

const DashboardCounts& HomePane::counts() const {
    return m_controller->counts();
}

const QList<Operator>& HomePane::operators() const {
    return m_controller->operators();
}

// Only these three panes have a counter; any other gives nullptr, which the caller must check for.
CounterCard* HomePane::card(Pane pane) const {
    switch (pane) {
    case Pane::clients:
        return m_clientsCard;
    case Pane::machines:
        return m_machinesCard;
    case Pane::planning:
        return m_routesCard;
    default:
        return nullptr;
    }
}

// Creates the scrolling-free body below the header and sets the members that redraw() and
// placeCards() use. It is meant to run once, from the constructor.
QWidget* HomePane::buildContent() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("homeContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(12);

    m_cardGrid = new QGridLayout;
    m_cardGrid->setSpacing(12);
    m_clientsCard = new CounterCard(QStringLiteral("people"), Theme::clientsAccent(), HomeTexts::clients(), content);
    m_clientsCard->setObjectName(QStringLiteral("clientsCard"));
    m_machinesCard =
        new CounterCard(QStringLiteral("coffee_maker"), Theme::machinesAccent(), HomeTexts::machines(), content);
    m_machinesCard->setObjectName(QStringLiteral("machinesCard"));
    m_routesCard = new CounterCard(QStringLiteral("route"), Theme::routesAccent(), HomeTexts::routes(), content);
    m_routesCard->setObjectName(QStringLiteral("routesCard"));
    // Copied into locals so that the lambdas hold their own values. The flag is therefore fixed at
    // build time, and a later change to the member would not reach the buttons.
    PaneHost* host = m_host;
    const bool shell = m_shellCallbacks;
    for (auto [card, index] : {std::pair{m_clientsCard, Pane::clients},
                               std::pair{m_machinesCard, Pane::machines},
                               std::pair{m_routesCard, Pane::planning}}) {
        connect(card, &CounterCard::clicked, this, [host, shell, index] {
            // Only the home pane of the shell may switch panes.
            if (!shell)
                return;
            // Planning has its own entry point on the host; the clients and machines cards go
            // through the general navigateTo().
            if (index == Pane::planning)
                host->openPlanning(Pane::planning);
            else
                host->navigateTo(index);
        });
    }
    layout->addLayout(m_cardGrid);
    // Needs the grid and all three cards to exist. Until it runs, the cards are in no layout.
    placeCards();

    auto* quickTitle = new QLabel(HomeTexts::quickActions(), content);
    quickTitle->setProperty("textStyle", QStringLiteral("title"));
    layout->addWidget(quickTitle);
    auto* actions = new QHBoxLayout;
    // Creates a button and appends it to the row, so the order of the calls below is the order on
    // screen. It captures by reference and must not outlive this function.
    const auto action = [&](const QString& name, const QString& icon, const QString& text) {
        auto* button = new QPushButton(materialIcon(icon, Theme::onPrimary(), 18), text, content);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("filled"));
        actions->addWidget(button);
        return button;
    };
    QPushButton* newClient = action(QStringLiteral("newClientButton"), QStringLiteral("person_add"), HomeTexts::newClient());
    QPushButton* newMachine = action(QStringLiteral("newMachineButton"), QStringLiteral("add"), HomeTexts::newMachine());
    QPushButton* newRoute = action(QStringLiteral("newRouteButton"), QStringLiteral("add_road"), HomeTexts::newRoute());
    actions->addStretch(1);
    layout->addLayout(actions);
    // Outside the shell this button and the new machine button do nothing, because the forms they
    // open are shell panes.
    connect(newClient, &QPushButton::clicked, this, [host, shell] {
        if (shell)
            host->navigateTo(Pane::clientForm);
    });
    connect(newMachine, &QPushButton::clicked, this, [host, shell] {
        if (shell)
            host->navigateTo(Pane::machineForm);
    });
    // Unlike the other two, this action also works outside the shell, where it opens the planning
    // route instead.
    connect(newRoute, &QPushButton::clicked, this, [host, shell] {
        if (shell)
            host->openPlanning(Pane::planning);
        else
            host->openRoute(QStringLiteral("/planning"));
    });

    auto* operatorsRow = new QHBoxLayout;
    auto* personIcon = new QLabel(content);
    personIcon->setPixmap(materialIcon(QStringLiteral("person"), Theme::primary(), 22).pixmap(22, 22));
    operatorsRow->addWidget(personIcon);
    auto* operatorsTitle = new QLabel(HomeTexts::operators(), content);
    operatorsTitle->setProperty("textStyle", QStringLiteral("title"));
    operatorsRow->addWidget(operatorsTitle);
    m_operatorCount = new QLabel(content);
    m_operatorCount->setObjectName(QStringLiteral("operatorCount"));
    m_operatorCount->setProperty("badge", QStringLiteral("count"));
    operatorsRow->addWidget(m_operatorCount);
    operatorsRow->addStretch(1);
    layout->addLayout(operatorsRow);
    auto* note = new QLabel(HomeTexts::operatorsNote(), content);
    note->setObjectName(QStringLiteral("operatorsNote"));
    note->setProperty("textStyle", QStringLiteral("muted"));
    note->setWordWrap(true);
    layout->addWidget(note);

    m_operatorStack = new QStackedWidget(content);
    m_noOperators = new QLabel(HomeTexts::noOperators(), m_operatorStack);
    m_noOperators->setObjectName(QStringLiteral("noOperators"));
    m_noOperators->setProperty("textStyle", QStringLiteral("muted"));
    m_noOperators->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A single column holding the name, which the chip delegate reads back through index.data()
    // both to measure and to paint.
    m_operatorModel = new RecordTableModel<Operator>(
        {RecordColumn<Operator>(QString(), [](const Operator& o) { return QVariant(o.name); })}, this);
    m_operatorList = new QListView(m_operatorStack);
    m_operatorList->setObjectName(QStringLiteral("operatorList"));
    m_operatorList->setAccessibleName(HomeTexts::operators());
    m_operatorList->setModel(m_operatorModel);
    // setItemDelegate() does not take ownership, so the list is made the delegate's parent to have
    // it deleted along with it.
    m_operatorList->setItemDelegate(new OperatorChipDelegate(m_operatorList));
    m_operatorList->setViewMode(QListView::IconMode);
    m_operatorList->setFlow(QListView::LeftToRight);
    m_operatorList->setWrapping(true);
    // Lays the chips out again on resize; with the default mode the rows would keep the breaks of
    // the first layout.
    m_operatorList->setResizeMode(QListView::Adjust);
    // Icon mode lets the user drag items around by default; Static keeps the chips in place.
    m_operatorList->setMovement(QListView::Static);
    m_operatorList->setSelectionMode(QAbstractItemView::NoSelection);
    m_operatorList->setFrameShape(QFrame::NoFrame);
    m_operatorList->setProperty("viewSurface", QStringLiteral("transparent"));
    m_operatorList->setProperty("frameless", true);
    m_operatorStack->addWidget(m_operatorList);
    m_operatorStack->addWidget(m_noOperators);
    layout->addWidget(m_operatorStack, 1);
    return content;
}

// Called for every size change, which is cheap because placeCards() returns early unless the
// number of columns changes.
void HomePane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

// Three cards side by side, one under the other when the pane is narrow.
void HomePane::placeCards() {
    // The limit is three cards of 200, two gaps of 12 and the two 16-pixel side margins of the
    // content: 656. At 656 there are three columns, at 655 one. A width of 0 counts as wide.
    const int columns = width() >= 3 * 200 + 2 * 12 + 32 || width() == 0 ? 3 : 1;
    if (columns == m_cardColumns)
        return;
    // The member starts at 0, which matches neither layout, so the first call always places the
    // cards.
    m_cardColumns = columns;
    const QList<CounterCard*> cards{m_clientsCard, m_machinesCard, m_routesCard};
    // removeWidget() takes a card out of the grid without deleting it or changing its parent. Each
    // must leave its old cell before it is added to a new one.
    for (CounterCard* card : cards)
        m_cardGrid->removeWidget(card);
    // The second card, for example, goes to row 0, column 1 in the wide layout and to row 1,
    // column 0 in the narrow one.
    for (int i = 0; i < cards.size(); ++i)
        m_cardGrid->addWidget(cards.at(i), columns == 3 ? 0 : i, columns == 3 ? i : 0);
}

// Only asks for the data; the widgets are updated by redraw() when the controller signals a
// change.
void HomePane::reload() {
    m_controller->reload();
}

void HomePane::redraw() {
    const DashboardCounts& c = m_controller->counts();
    const QList<Operator>& operators = m_controller->operators();
    const QColor red = Theme::criticalLevel();
    const QColor orange = Theme::frictionLevel();
    const QColor grey = Theme::comfortLevel();
    // Badges are passed in a fixed order, the most urgent colour first, and zero counts are passed
    // along with the rest.
    m_clientsCard->setCount(c.clients, {{c.criticalClients, red, HomeTexts::badgeClientsCritical(c.criticalClients)},
                                        {c.frictionClients, orange, HomeTexts::badgeClientsFriction(c.frictionClients)},
                                        {c.comfortClients, grey, HomeTexts::badgeClientsComfort(c.comfortClients)}});
    m_machinesCard->setCount(
        c.machines,
        {{c.machinesWithoutClient, red, HomeTexts::badgeMachinesUnassigned(c.machinesWithoutClient)},
         {c.duplicateSerialGroups, red, HomeTexts::badgeMachinesDuplicate(c.duplicateSerialGroups)},
         {c.temporarySerials, red, HomeTexts::badgeMachinesTemporary(c.temporarySerials)},
         {c.machinesWithoutLocation, orange, HomeTexts::badgeMachinesWithoutLocation(c.machinesWithoutLocation)}});
    m_routesCard->setCount(c.routes,
                           {{c.routesWithoutOperator, orange, HomeTexts::badgeRoutesOrphaned(c.routesWithoutOperator)}});
    m_operatorCount->setText(QString::number(operators.size()));
    // With no operators the stack shows its notice, so a badge reading 0 would add nothing.
    m_operatorCount->setVisible(!operators.isEmpty());
    // A change of load state alone also triggers a redraw; comparing first leaves the model
    // untouched when the operators are the same.
    if (m_operatorModel->records() != operators)
        m_operatorModel->setRecords(operators);
    // The cast is needed because the two branches are pointers to different widget classes, and
    // the conditional operator needs one of them to have the common base type.
    m_operatorStack->setCurrentWidget(operators.isEmpty() ? static_cast<QWidget*>(m_noOperators) : m_operatorList);
}
