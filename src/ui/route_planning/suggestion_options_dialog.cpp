/*
 * Asks how a suggestion should be made and turns the answers into a SuggestionOptions. The
 * constructor fills the widgets from the initial options, with one tick box and one percentage per
 * operator, and options() reads them back on demand, so the widgets themselves hold the state.
 * refreshSuggest() follows the tick boxes and keeps the confirm button in step with them. ask()
 * wraps the whole exchange in a coroutine that opens the dialog, waits for it to finish and
 * returns the options only if it was accepted.
 */
#include "ui/route_planning/suggestion_options_dialog.h"

#include "domain/route_planning/operator_colors.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/route_planning/operator_disc.h"
#include "ui/widgets/dialog_finished.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

} // namespace

SuggestionOptionsDialog::SuggestionOptionsDialog(const QList<Operator>& operators, const SuggestionOptions& initial,
                                                 QWidget* parent)
    : QDialog(parent), m_operators(operators) {
    setObjectName(QStringLiteral("suggestionOptionsDialog"));
    setWindowTitle(tr("Suggest an attribution"));
    // Window modality blocks the parent's window and leaves other windows usable; without a parent
    // there is no window to block, so the whole application is.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setMinimumWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto* title = new QLabel(tr("Suggest an attribution"), this);
    title->setProperty("textStyle", QStringLiteral("title"));
    layout->addWidget(title);

    auto* which = new QLabel(tr("Which clients"), this);
    QFont bold = which->font();
    bold.setBold(true);
    which->setFont(bold);
    layout->addWidget(which);
    m_unassignedOnly = new QRadioButton(tr("Only clients with unassigned machines"), this);
    m_unassignedOnly->setObjectName(QStringLiteral("suggestUnassignedOnly"));
    m_wholeWeek = new QRadioButton(tr("Re-plan the whole week"), this);
    m_wholeWeek->setObjectName(QStringLiteral("suggestWholeWeek"));
    // The group makes the two choices exclusive, so options() needs to look at only one of them.
    auto* scope = new QButtonGroup(this);
    scope->addButton(m_unassignedOnly);
    scope->addButton(m_wholeWeek);
    (initial.scope == SuggestionScope::wholeWeek ? m_wholeWeek : m_unassignedOnly)->setChecked(true);
    which->setBuddy(m_unassignedOnly);
    layout->addWidget(m_unassignedOnly);
    layout->addWidget(m_wholeWeek);
    auto* kept = new QLabel(
        tr("Changes not saved yet, and clients split between operators, stay as they are."), this);
    kept->setProperty("textStyle", QStringLiteral("muted"));
    kept->setWordWrap(true);
    layout->addWidget(kept);

    auto* operatorsTitle = new QLabel(tr("Operators and their share"), this);
    operatorsTitle->setFont(bold);
    layout->addWidget(operatorsTitle);
    auto* hint = new QLabel(tr("Untick an operator to leave it out. 100 % is an equal share."), this);
    hint->setProperty("textStyle", QStringLiteral("muted"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // Row i belongs to operators[i], and its tick box and spin box are appended in the same order.
    // takesPart(), share() and options() rely on m_operators, m_takesPart and m_shares having
    // matching indexes.
    for (int i = 0; i < operators.size(); ++i) {
        const Operator& op = operators[i];
        auto* check = new QCheckBox(op.name, rows);
        check->setObjectName(QStringLiteral("takesPart:") + op.employeeId);
        check->setIcon(QIcon(operatorDisc(operatorColor(operators, op.employeeId))));
        check->setChecked(!initial.leftOut.contains(op.employeeId));
        auto* spin = new QSpinBox(rows);
        spin->setObjectName(QStringLiteral("share:") + op.employeeId);
        spin->setRange(10, 300);
        spin->setSingleStep(10);
        spin->setSuffix(QStringLiteral(" %"));
        // Shares are fractions in the options and whole percentages here: 1.25 shows as 125.
        // Rounding matters because 0.29 * 100 comes out just below 29 and a plain cast would give
        // 28. The spin box clamps to its range, so 0.05 would show as 10.
        spin->setValue(int(std::lround(initial.shareOf(op.employeeId) * 100)));
        spin->setAccessibleName(tr("Share of %1").arg(op.name));
        // Sets the starting state by hand, since toggled only reports later changes.
        spin->setEnabled(check->isChecked());
        connect(check, &QCheckBox::toggled, spin, &QWidget::setEnabled);
        // Connected after setChecked() above, because refreshSuggest() uses m_suggest, which is
        // still null at this point. Ticking a box before the connection keeps the slot from
        // running too early.
        connect(check, &QCheckBox::toggled, this, &SuggestionOptionsDialog::refreshSuggest);
        grid->addWidget(check, i, 0);
        grid->addWidget(spin, i, 1);
        m_takesPart.append(check);
        m_shares.append(spin);
    }
    grid->setColumnStretch(0, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("suggestOperatorsScroll"));
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(320);
    // Short lists show in full and long ones scroll: rows 90 high give a minimum of 90, rows 500
    // high give 320, which is also the maximum set above.
    scroll->setMinimumHeight(std::min(320, rows->sizeHint().height()));
    layout->addWidget(scroll, 1);

    auto* equal = new QPushButton(tr("Equal shares"), this);
    equal->setObjectName(QStringLiteral("suggestEqualShares"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // this one while it has the focus. Turning it off here and on Cancel leaves Enter to Suggest.
    equal->setAutoDefault(false);
    // Resets the percentages of unticked operators too; the ticks themselves are left alone.
    connect(equal, &QPushButton::clicked, this, [this] {
        for (QSpinBox* spin : std::as_const(m_shares))
            spin->setValue(100);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(equal);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(AppSharedLocalizations::cancel(), this);
    cancel->setObjectName(QStringLiteral("suggestCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    m_suggest = new QPushButton(tr("Suggest"), this);
    m_suggest->setObjectName(QStringLiteral("suggestConfirm"));
    m_suggest->setProperty("variant", QStringLiteral("filled"));
    m_suggest->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_suggest);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_suggest, &QPushButton::clicked, this, &QDialog::accept);
    // The initial options may already leave out everyone, so the button's state is worked out once
    // before any tick changes.
    refreshSuggest();
    (m_unassignedOnly->isChecked() ? m_unassignedOnly : m_wholeWeek)->setFocus();
}

void SuggestionOptionsDialog::refreshSuggest() {
    // any_of is false for an empty list, so with no operators at all the button stays disabled as
    // well.
    const bool anyone = std::any_of(m_takesPart.cbegin(), m_takesPart.cend(),
                                    [](const QCheckBox* check) { return check->isChecked(); });
    m_suggest->setEnabled(anyone);
}

QCheckBox* SuggestionOptionsDialog::takesPart(const QString& operatorId) const {
    for (int i = 0; i < m_operators.size(); ++i)
        if (m_operators[i].employeeId == operatorId)
            return m_takesPart[i];
    return nullptr;
}

QSpinBox* SuggestionOptionsDialog::share(const QString& operatorId) const {
    for (int i = 0; i < m_operators.size(); ++i)
        if (m_operators[i].employeeId == operatorId)
            return m_shares[i];
    return nullptr;
}

// Records only what differs from the defaults: an operator at 100 gets no entry in shares, while
// one at 150 is stored as 1.5. The two checks are independent, so an unticked operator whose share
// is not 100 appears in both leftOut and shares.
SuggestionOptions SuggestionOptionsDialog::options() const {
    SuggestionOptions options;
    options.scope = m_wholeWeek->isChecked() ? SuggestionScope::wholeWeek : SuggestionScope::unassignedClients;
    for (int i = 0; i < m_operators.size(); ++i) {
        const QString& id = m_operators[i].employeeId;
        if (!m_takesPart[i]->isChecked())
            options.leftOut.insert(id);
        if (m_shares[i]->value() != 100)
            options.shares.insert(id, m_shares[i]->value() / 100.0);
    }
    return options;
}

QCoro::Task<std::optional<SuggestionOptions>> SuggestionOptionsDialog::ask(QWidget* parent, QList<Operator> operators,
                                                                          SuggestionOptions initial) {
    // The dialog belongs to its parent and can be destroyed with it while the coroutine is
    // suspended. QPointer then turns null, and the check after the wait ends the call with nothing
    // instead of touching a deleted object.
    QPointer<SuggestionOptionsDialog> dialog = new SuggestionOptionsDialog(operators, initial, parent);
    dialog->open();
    const int result = co_await awaitFinished(dialog);
    if (!dialog)
        co_return std::nullopt;
    // Read while the widgets still exist, since options() takes its answer from them. The dialog
    // is not set to delete itself on closing, so it is released explicitly once the result has
    // been copied out.
    const std::optional<SuggestionOptions> chosen =
        result == QDialog::Accepted ? std::optional<SuggestionOptions>(dialog->options()) : std::nullopt;
    dialog->deleteLater();
    co_return chosen;
}
