/*
 * Shows the outcome of an attribution suggestion as a read-only dialog. The constructor lays out
 * everything from the suggestion it is given: the client counts, a before and after grid, a note
 * on whether the result is exact and, if needed, a list of unplaced clients. Nothing is updated
 * afterwards, so the suggestion is not kept. The static text helpers supply the wording for the
 * counts and reasons, and show() opens the dialog, waits until it is finished and then releases
 * it.
 */
#include "ui/route_planning/suggestion_summary_dialog.h"

#include "domain/l10n/app_localizations.h"
#include "ui/widgets/dialog_finished.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // font() gives a copy to change, so it has to be set back on the label.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

QString SuggestionSummaryDialog::assignedText(int clients) {
    // Passing the number as tr()'s third argument fills in %n and lets a translation choose its
    // plural form. With no translation loaded, 3 reads "3 client(s) given an operator".
    return tr("%n client(s) given an operator", nullptr, clients);
}

QString SuggestionSummaryDialog::movedText(int clients) {
    return tr("%n client(s) moved to another operator", nullptr, clients);
}

QString SuggestionSummaryDialog::reasonText(UnplacedReason reason) {
    switch (reason) {
    case UnplacedReason::noCoordinatesNoZone:
        return tr("no GPS coordinates and no zone");
    case UnplacedReason::noCoordinatesZoneUnserved:
        return tr("no GPS coordinates, and no operator serves its zone");
    case UnplacedReason::operatorLeftOut:
        return tr("the operators of its other machines are left out");
    case UnplacedReason::noOperatorAvailable:
        return tr("every operator is left out");
    }
    // Reached only by a value not handled above, which gives an empty reason.
    return {};
}

SuggestionSummaryDialog::SuggestionSummaryDialog(const AttributionSuggestion& suggestion,
                                                 const QHash<QString, QString>& clientNames, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("suggestionSummaryDialog"));
    setWindowTitle(tr("Suggestion ready"));
    // Blocks only the parent's window when there is one, otherwise the whole application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setMinimumWidth(480);
    const SuggestionSummary& summary = suggestion.summary;
    const QLocale locale;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto* title = new QLabel(tr("Suggestion ready"), this);
    title->setProperty("textStyle", QStringLiteral("title"));
    layout->addWidget(title);

    // Decides both the count lines here and the hint about pending changes further down. One kind
    // of change is enough: with 0 assigned and 2 moved, both lines appear, the first showing 0.
    const bool changed = summary.clientsAssigned + summary.clientsMoved > 0;
    if (changed) {
        auto* assigned = new QLabel(assignedText(summary.clientsAssigned), this);
        assigned->setObjectName(QStringLiteral("suggestionAssigned"));
        auto* moved = new QLabel(movedText(summary.clientsMoved), this);
        moved->setObjectName(QStringLiteral("suggestionMoved"));
        layout->addWidget(assigned);
        layout->addWidget(moved);
    } else {
        auto* nothing = new QLabel(tr("Nothing to change."), this);
        nothing->setObjectName(QStringLiteral("suggestionNothing"));
        layout->addWidget(nothing);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    grid->addWidget(boldLabel(tr("Before"), this), 0, 1);
    grid->addWidget(boldLabel(tr("After"), this), 0, 2);
    grid->addWidget(new QLabel(tr("Machines per operator"), this), 1, 0);
    // Fewest and most machines held by an operator, in the user's number format: 3 and 7 give "3
    // to 7".
    auto spread = [&](const MachineSpread& s) {
        return tr("%1 to %2").arg(locale.toString(s.fewest), locale.toString(s.most));
    };
    // One decimal with the locale's separator: 12.34 gives "12.3 km", or "12,3 km" where a comma
    // is used.
    auto km = [&](double value) {
        return tr("%1 km").arg(locale.toString(value, 'f', 1));
    };
    auto* spreadBefore = new QLabel(spread(summary.before), this);
    spreadBefore->setObjectName(QStringLiteral("spreadBefore"));
    auto* spreadAfter = new QLabel(spread(summary.after), this);
    spreadAfter->setObjectName(QStringLiteral("spreadAfter"));
    grid->addWidget(spreadBefore, 1, 1);
    grid->addWidget(spreadAfter, 1, 2);
    grid->addWidget(new QLabel(tr("Distance to each operator's centre"), this), 2, 0);
    auto* distanceBefore = new QLabel(km(summary.distanceBeforeKm), this);
    distanceBefore->setObjectName(QStringLiteral("distanceBefore"));
    auto* distanceAfter = new QLabel(km(summary.distanceAfterKm), this);
    distanceAfter->setObjectName(QStringLiteral("distanceAfter"));
    grid->addWidget(distanceBefore, 2, 1);
    grid->addWidget(distanceAfter, 2, 2);
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);

    // The wording depends on summary.exact, so the dialog claims the best attribution only when
    // the suggestion says so.
    auto* how = new QLabel(summary.exact ? tr("The best attribution for these weights.")
                                         : tr("A close attribution: this week is too large to prove the best one."),
                           this);
    how->setObjectName(QStringLiteral("suggestionExactness"));
    how->setProperty("textStyle", QStringLiteral("muted"));
    how->setWordWrap(true);
    layout->addWidget(how);
    if (changed) {
        // The shortcut comes from the platform's standard Undo key in its native spelling, for
        // instance Ctrl+Z on Windows, so the text is not tied to one system.
        auto* pending = new QLabel(tr("The changes are pending: check them, then save, or undo them all with %1.")
                                       .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)),
                                   this);
        pending->setProperty("textStyle", QStringLiteral("muted"));
        pending->setWordWrap(true);
        layout->addWidget(pending);
    }

    // The list is created only when there is something to put in it. Otherwise m_unplaced stays
    // null, and callers of unplacedList() must expect that.
    if (!suggestion.unplaced.isEmpty()) {
        const QString heading = tr("Left without an operator (%1)").arg(locale.toString(suggestion.unplaced.size()));
        layout->addWidget(boldLabel(heading, this));
        m_unplaced = new QListWidget(this);
        m_unplaced->setObjectName(QStringLiteral("suggestionUnplaced"));
        m_unplaced->setAccessibleName(heading);
        // A client with no entry in clientNames is listed by its id. Both values go into a single
        // arg() call, which replaces the markers in one pass, so a name that happens to contain
        // "%2" is not taken for the reason's place.
        for (const UnplacedClient& client : suggestion.unplaced)
            m_unplaced->addItem(
                tr("%1 — %2").arg(clientNames.value(client.clientId, client.clientId), reasonText(client.reason)));
        m_unplaced->setMaximumHeight(180);
        layout->addWidget(m_unplaced);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(AppLocalizations::close(), this);
    close->setObjectName(QStringLiteral("suggestionClose"));
    close->setProperty("variant", QStringLiteral("filled"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Gives the only button the focus, so that the keyboard can close the dialog at once and the
    // list does not take the first key presses.
    close->setFocus();
}

// Shares its name with QDialog::show(), which it would hide; the using declaration in the header
// keeps the inherited one callable.
QCoro::Task<> SuggestionSummaryDialog::show(QWidget* parent, AttributionSuggestion suggestion,
                                            QHash<QString, QString> clientNames) {
    QPointer<SuggestionSummaryDialog> dialog = new SuggestionSummaryDialog(suggestion, clientNames, parent);
    dialog->open();
    // The result is ignored because accepting and rejecting both just close the summary. The
    // parent may have destroyed the dialog during the wait, hence the check before deleting it.
    co_await awaitFinished(dialog);
    if (dialog)
        dialog->deleteLater();
}
