/*
 * Runs the warehouse-visit dialog and returns its answer through a coroutine. The constructor
 * builds three stacked views, connects the controller's signals and starts the load; redraw() then
 * chooses the view from the load state and creates the operator cards the first time loading has
 * succeeded. Ticking a box only asks the controller, whose operatorChanged signal leads to
 * redrawOperator(), where that operator's quantity tables are thrown away and built again. Typed
 * texts go straight to the controller, and rebuilt tables read them back from there. The dialog is
 * accepted only once the controller reports the confirmation done.
 */
#include "ui/van_stock/van_stock_dialog.h"

#include "domain/route_planning/route_planning_controller.h"
#include "domain/status/load_state.h"
#include "domain/van_stock/van_stock_dialog_controller.h"
#include "domain/van_stock/van_stock_texts.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/van_stock/stock_group_table.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/widgets/dialog_finished.h"
#include "ui/widgets/mnemonic_text.h"
#include "ui/widgets/notices.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

// The dialog is a child of parent, which may delete it while this coroutine is suspended. The
// QPointer then reads null and the deletion is skipped; otherwise the dialog is released here,
// through the event loop, so that signal handlers still running on it can finish.
QCoro::Task<bool> VanStockDialog::show(QWidget* parent, RoutePlanningController* planning, ApiService* api) {
    QPointer<VanStockDialog> dialog = new VanStockDialog(planning, api, parent);
    dialog->open();
    const bool confirmed = co_await awaitFinished(dialog) == QDialog::Accepted;
    if (dialog)
        dialog->deleteLater();
    co_return confirmed;
}

// The controller is a child of the dialog and is destroyed with it, so lambdas owned by the
// dialog's widgets may hold its plain pointer.
VanStockDialog::VanStockDialog(RoutePlanningController* planning, ApiService* api, QWidget* parent)
    : QDialog(parent), m_controller(new VanStockDialogController(api, planning, this)) {
    setObjectName(QStringLiteral("vanStockDialog"));
    setWindowTitle(VanStockTexts::dialogTitle());
    setWindowModality(Qt::WindowModal);

    auto* title = new QLabel(VanStockTexts::dialogTitle(), this);
    title->setObjectName(QStringLiteral("vanStockDialogTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* intro = new QLabel(VanStockTexts::dialogIntro(), this);
    intro->setWordWrap(true);
    intro->setProperty("textStyle", QStringLiteral("muted"));

    m_stack = new QStackedWidget(this);
    m_progress = new QWidget(m_stack);
    auto* spinner = new CircularSpinner(m_progress);
    spinner->setFixedSize(36, 36);
    auto* progressLayout = new QVBoxLayout(m_progress);
    progressLayout->addStretch(1);
    progressLayout->addWidget(spinner, 0, Qt::AlignCenter);
    progressLayout->addStretch(1);

    m_errorView = new QWidget(m_stack);
    m_errorText = new QLabel(m_errorView);
    m_errorText->setObjectName(QStringLiteral("dialogErrorText"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setProperty("textStyle", QStringLiteral("error"));
    auto* retry = new QPushButton(AppSharedLocalizations::retry(), m_errorView);
    retry->setObjectName(QStringLiteral("dialogRetryButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a quantity
    // field would then press one. The same holds for Skip and Confirm below.
    retry->setAutoDefault(false);
    VanStockDialogController* controller = m_controller;
    connect(retry, &QPushButton::clicked, this, [controller] {
        // The controller's own scope owns the load.
        controller->startLoad();
    });
    auto* errorLayout = new QVBoxLayout(m_errorView);
    errorLayout->addStretch(1);
    errorLayout->addWidget(m_errorText, 0, Qt::AlignCenter);
    errorLayout->addWidget(retry, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("dialogOperators"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    m_cards = new QVBoxLayout(m_content);
    m_cards->setContentsMargins(0, 0, 8, 0);
    m_cards->setSpacing(12);
    scroll->setWidget(m_content);

    // The order of these calls sets the indices: redraw() shows the operators' scroll area as
    // index 2, since no member points to it.
    m_stack->addWidget(m_progress);
    m_stack->addWidget(m_errorView);
    m_stack->addWidget(scroll);

    m_skip = new QPushButton(VanStockTexts::skip(), this);
    m_skip->setObjectName(QStringLiteral("skipButton"));
    m_skip->setAutoDefault(false);
    m_skip->setProperty("variant", QStringLiteral("text"));
    // reject() is virtual, so this connection still runs the override below, with its check for a
    // running confirmation.
    connect(m_skip, &QPushButton::clicked, this, &QDialog::reject);
    m_confirm = new QPushButton(VanStockTexts::confirm(), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setAutoDefault(false);
    m_confirm->setProperty("variant", QStringLiteral("filled"));
    connect(m_confirm, &QPushButton::clicked, this, &VanStockDialog::onConfirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_skip);
    buttons->addWidget(m_confirm);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(intro);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);

    connect(m_controller->loadState(), &LoadState::changed, this, &VanStockDialog::redraw);
    connect(m_controller, &VanStockDialogController::catalogueChanged, this, &VanStockDialog::redraw);
    connect(m_controller, &VanStockDialogController::operatorChanged, this, &VanStockDialog::redrawOperator);
    connect(m_controller, &VanStockDialogController::confirmableChanged, this, &VanStockDialog::redrawButtons);
    connect(m_controller, &VanStockDialogController::failed, this,
            [this](const QString& text) { Notices::show(this, text, NoticeStyle::error); });
    // The signals are connected before the load starts, so no change of state goes unseen. The
    // redraw() at the end draws the first view whether or not starting the load emitted anything.
    fitToWindow();
    m_controller->startLoad();
    redraw();
}

VanStockDialog::~VanStockDialog() = default;

// Takes 90% of the parent window's width, capped at 800, and 80% of its height. A 1200 by 900
// window gives 800 by 720; one 700 wide gives 630; without a parent the assumed 1000 by 800 gives
// 800 by 640. The size is also the maximum, so the user can shrink the dialog but not enlarge it,
// and it is worked out once, at construction.
void VanStockDialog::fitToWindow() {
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize area = window ? window->size() : QSize(1000, 800);
    const int width = std::min(800, int(area.width() * 0.9));
    const int height = int(area.height() * 0.8);
    setMaximumSize(width, height);
    resize(width, height);
}

// Progress is tested before failure, so whenever the load state shows progress the spinner wins,
// also over an earlier error.
void VanStockDialog::redraw() {
    const LoadState* state = m_controller->loadState();
    if (state->showsProgress()) {
        m_stack->setCurrentWidget(m_progress);
    } else if (state->hasFailure()) {
        m_errorText->setText(AppSharedLocalizations::error() + QStringLiteral(": ") + state->failureText());
        m_stack->setCurrentWidget(m_errorView);
    } else {
        // Two signals lead here and may fire repeatedly; without the flag each one would add a
        // second set of cards. Later calls only switch back to the existing ones.
        if (!m_built)
            buildOperators();
        m_stack->setCurrentIndex(2);
    }
    redrawButtons();
}

// m_built keeps Confirm disabled until there are cards to tick, whatever the controller answers.
// Disabling m_content disables every box and field inside it in one step.
void VanStockDialog::redrawButtons() {
    // Confirm waits for every tick's previous week, for the week on screen
    // to be the selected one and writable, and for a confirmation running.
    m_confirm->setEnabled(m_built && m_controller->canConfirm());
    const bool confirming = m_controller->isConfirming();
    m_skip->setEnabled(!confirming);
    // What is being written stays as it is until the dialog closes.
    m_content->setEnabled(!confirming);
}

// Creates each card with an empty, hidden form; the quantity tables come later, from
// redrawOperator(). Boxes and forms are filed by employeeId, the key under which the controller's
// signals find them again.
void VanStockDialog::buildOperators() {
    m_built = true;
    for (const Operator& op : m_controller->getOperatorsWithRoutes()) {
        auto* card = new QFrame(m_content);
        card->setObjectName(QStringLiteral("operatorCard_") + op.employeeId);
        card->setFrameShape(QFrame::StyledPanel);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(12, 10, 12, 10);
        // A check box reads "&" in its text as a shortcut marker, so the name is escaped here,
        // while the accessible name below takes it as it is.
        auto* box = new QCheckBox(escapeMnemonic(op.name), card);
        box->setObjectName(QStringLiteral("visited_") + op.employeeId);
        box->setAccessibleName(op.name + QStringLiteral(" — ") + VanStockTexts::visitedWarehouse());
        QFont boxFont = box->font();
        boxFont.setWeight(QFont::DemiBold);
        box->setFont(boxFont);
        auto* subtitle = new QLabel(VanStockTexts::visitedWarehouse(), card);
        subtitle->setProperty("textStyle", QStringLiteral("muted"));
        subtitle->setContentsMargins(24, 0, 0, 0);
        auto* form = new QWidget(card);
        form->setObjectName(QStringLiteral("operatorForm_") + op.employeeId);
        auto* formLayout = new QVBoxLayout(form);
        formLayout->setContentsMargins(0, 8, 0, 0);
        formLayout->setSpacing(12);
        form->hide();
        cardLayout->addWidget(box);
        cardLayout->addWidget(subtitle);
        cardLayout->addWidget(form);
        m_cards->addWidget(card);
        m_boxes.insert(op.employeeId, box);
        m_forms.insert(op.employeeId, form);
        const QString id = op.employeeId;
        VanStockDialogController* controller = m_controller;
        // clicked, unlike toggled, does not fire for setChecked(), so redrawing a box never sends
        // a new request. Qt has already flipped the box when this runs, hence the reset: while a
        // tick is pending and isTicked() is still false, the box goes back to unticked and
        // disabled, and redrawOperator() enables it again. The id is a copy because op ends with
        // the loop.
        connect(box, &QCheckBox::clicked, this, [controller, id, box](bool ticked) {
            controller->startOperatorChecked(id, ticked);
            // The box shows the controller's answer, which for a tick comes
            // once the previous week's stock is read; it waits meanwhile.
            box->setChecked(controller->isTicked(id));
            box->setEnabled(!controller->isTickPending(id));
        });
    }
    // Takes up the spare height, so that a few cards stay at the top instead of spreading out.
    m_cards->addStretch(1);
}

void VanStockDialog::redrawOperator(const QString& operatorId) {
    QCheckBox* box = m_boxes.value(operatorId);
    QWidget* form = m_forms.value(operatorId);
    // The signal may name an operator who has no card, for example before the cards are built.
    if (!box || !form)
        return;
    const bool ticked = m_controller->isTicked(operatorId);
    box->setEnabled(true);
    box->setChecked(ticked);
    // take() empties the entry as well, so no deleted table stays reachable through field(). The
    // deletion is immediate, so this method must not run from inside an edit signal of one of
    // these fields.
    qDeleteAll(m_tables.take(operatorId));
    if (ticked) {
        StockGroupTable::Options options;
        VanStockDialogController* controller = m_controller;
        // The lambdas live as long as the tables, beyond this call, so they hold their own copy of
        // operatorId, which is only a reference here.
        options.text = [controller, operatorId](const Item& item) {
            return controller->text(operatorId, item.itemId);
        };
        // Every row can be typed in here, so the table's read-only box with its dash does not
        // occur in this dialog.
        options.editable = [](const Item&) {
            return true;
        };
        options.changed = [controller, operatorId](const Item& item, const QString& text) {
            controller->setText(operatorId, item.itemId, text);
        };
        options.conversionPrefix = QStringLiteral("× ");
        QList<StockGroupTable*> tables;
        for (const StockGroup& group : m_controller->groups()) {
            auto* table = new StockGroupTable(group, options, form);
            form->layout()->addWidget(table);
            tables.append(table);
        }
        m_tables.insert(operatorId, tables);
    }
    form->setVisible(ticked);
    if (ticked) {
        // The form unfolds under its box.
        auto* unfold = new QPropertyAnimation(form, "maximumHeight", form);
        unfold->setDuration(300);
        unfold->setStartValue(0);
        // The hint is measured after the tables have been added, otherwise the form would unfold
        // to the height of an empty one.
        unfold->setEndValue(form->sizeHint().height());
        // Lifts the limit the animation leaves behind; the form would otherwise stay clamped to
        // the height measured at its start.
        connect(unfold, &QPropertyAnimation::finished, form,
                [form] { form->setMaximumHeight(QWIDGETSIZE_MAX); });
        unfold->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Tab goes from the box into its form, then on to the next box.
    QWidget* previous = box;
    // New widgets join the end of the window's Tab chain, so the fields have to be linked in
    // behind their box after each rebuild. findChildren() yields a table's fields in the order
    // they were created, which is row order.
    for (StockGroupTable* table : m_tables.value(operatorId)) {
        for (QLineEdit* edit : table->findChildren<QLineEdit*>()) {
            setTabOrder(previous, edit);
            previous = edit;
        }
    }
}

// An operator who is unticked or unknown has no entry in m_tables, so the loop runs over an empty
// list and the result is nullptr.
QLineEdit* VanStockDialog::field(const QString& operatorId, const QString& itemId) const {
    for (StockGroupTable* table : m_tables.value(operatorId))
        if (QLineEdit* found = table->field(itemId))
            return found;
    return nullptr;
}

// QDialog sends Escape and the close button through this virtual, and Skip is connected to it, so
// one check holds all three back. Returning without calling the base leaves the dialog open.
void VanStockDialog::reject() {
    if (m_controller->isConfirming())
        return;
    QDialog::reject();
}

// The controller is asked again at the click instead of relying on the button's last drawn state.
// The callback may come after the dialog is gone, which the QPointer detects. If done is false the
// dialog stays open. accept() does not pass through reject(), so the check there cannot hold it
// back.
void VanStockDialog::onConfirm() {
    if (!m_controller->canConfirm())
        return;
    QPointer<VanStockDialog> self = this;
    m_controller->startConfirm([self](bool done) {
        if (self && done)
            self->accept();
    });
}
