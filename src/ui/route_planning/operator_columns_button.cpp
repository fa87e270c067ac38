/*
 * Offers a menu that decides which operator columns are shown: all, those of one zone, or a
 * hand-picked set. Menu entries and the picking dialog both end in setChoice(), which keeps the
 * choice, writes it to QSettings, rebuilds the menu and emits choiceChanged(). The constructor
 * restores the stored choice without emitting anything. setOptions() supplies the operators and
 * zones on offer and leaves the choice as it is.
 */
#include "ui/route_planning/operator_columns_button.h"

#include "shared/utils/search_text.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// The kind decides which of the other two keys is read. Renaming a key would lose the choices
// users have already stored.
const QString kKind = QStringLiteral("attribution/operatorColumns/kind");
const QString kZone = QStringLiteral("attribution/operatorColumns/zone");
const QString kPicked = QStringLiteral("attribution/operatorColumns/picked");
} // namespace

OperatorColumnsButton::OperatorColumnsButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("operatorColumnsButton"));
    setText(tr("Columns"));
    setIcon(materialIcon(QStringLiteral("view_column"), Theme::onSurface(), 18));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setToolTip(tr("Which operator columns to show"));
    setAccessibleName(tr("Operator columns"));
    // rebuildMenu() fills the menu it gets from menu(), so one has to be set before the first
    // call.
    setMenu(new QMenu(this));
    m_choice = storedChoice();
    rebuildMenu();
}

// A missing or unknown kind leaves the default choice, the same one the "All operators" entry
// passes on.
OperatorColumnChoice OperatorColumnsButton::storedChoice() {
    QSettings settings;
    OperatorColumnChoice choice;
    const QString kind = settings.value(kKind).toString();
    if (kind == QLatin1String("zone")) {
        choice.kind = OperatorColumnChoice::Kind::zone;
        choice.zoneId = settings.value(kZone).toString();
    } else if (kind == QLatin1String("picked")) {
        choice.kind = OperatorColumnChoice::Kind::picked;
        const QStringList picked = settings.value(kPicked).toStringList();
        choice.picked = QSet<QString>(picked.cbegin(), picked.cend());
    }
    return choice;
}

// Writes only the keys its kind needs. An older zone or picked list may stay in the settings, but
// storedChoice() ignores it while another kind is stored.
void OperatorColumnsButton::storeChoice(const OperatorColumnChoice& choice) {
    QSettings settings;
    switch (choice.kind) {
    case OperatorColumnChoice::Kind::all:
        settings.setValue(kKind, QStringLiteral("all"));
        break;
    case OperatorColumnChoice::Kind::zone:
        settings.setValue(kKind, QStringLiteral("zone"));
        settings.setValue(kZone, choice.zoneId);
        break;
    case OperatorColumnChoice::Kind::picked: {
        settings.setValue(kKind, QStringLiteral("picked"));
        QStringList picked(choice.picked.cbegin(), choice.picked.cend());
        // A QSet has no fixed order; sorting stores the same set as the same list each time.
        picked.sort();
        settings.setValue(kPicked, picked);
        break;
    }
    }
}

// Keeps the current choice even if its zone is not in the new list; then no zone entry is checked.
void OperatorColumnsButton::setOptions(const QList<Operator>& operators,
                                       const QList<QPair<QString, QString>>& zones) {
    m_operators = operators;
    m_zones = zones;
    rebuildMenu();
}

// An equal choice is neither stored nor signalled. Otherwise the member and the settings are
// updated before the signal, so receivers see the new state in both.
void OperatorColumnsButton::setChoice(const OperatorColumnChoice& choice) {
    if (choice == m_choice)
        return;
    m_choice = choice;
    storeChoice(choice);
    rebuildMenu();
    Q_EMIT choiceChanged(choice);
}

// Builds the entries afresh, with their check marks taken from m_choice, so it has to follow every
// change of the choice or the options.
void OperatorColumnsButton::rebuildMenu() {
    QMenu* menu = this->menu();
    menu->clear();
    // The group is exclusive and spans the zone submenu too, so checking one entry unchecks the
    // others wherever they are.
    auto* group = new QActionGroup(menu);
    QAction* all = menu->addAction(tr("All operators"));
    all->setCheckable(true);
    all->setChecked(m_choice.kind == OperatorColumnChoice::Kind::all);
    group->addAction(all);
    // triggered, unlike toggled, does not fire on setChecked(), so rebuilding the menu does not
    // set a choice.
    connect(all, &QAction::triggered, this, [this] { setChoice({}); });

    QMenu* zones = menu->addMenu(tr("Operators of a zone"));
    zones->setEnabled(!m_zones.isEmpty());
    for (const auto& [id, name] : std::as_const(m_zones)) {
        QAction* zone = zones->addAction(name);
        zone->setCheckable(true);
        zone->setChecked(m_choice.kind == OperatorColumnChoice::Kind::zone && m_choice.zoneId == id);
        group->addAction(zone);
        // Copies the id into the lambda, which is called long after the loop has ended.
        connect(zone, &QAction::triggered, this, [this, id = id] {
            OperatorColumnChoice choice;
            choice.kind = OperatorColumnChoice::Kind::zone;
            choice.zoneId = id;
            setChoice(choice);
        });
    }
    QAction* picked = menu->addAction(tr("Choose operators…"));
    picked->setCheckable(true);
    picked->setChecked(m_choice.kind == OperatorColumnChoice::Kind::picked);
    group->addAction(picked);
    connect(picked, &QAction::triggered, this, &OperatorColumnsButton::pickOperators);
}

// Lets the user tick operators in a modal dialog and waits for it in exec(). Nothing changes until
// OK, when the ticked ids become the new choice.
void OperatorColumnsButton::pickOperators() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("operatorColumnsDialog"));
    dialog.setWindowTitle(tr("Operator columns"));
    auto* search = new QLineEdit(&dialog);
    search->setObjectName(QStringLiteral("operatorColumnsSearch"));
    search->setPlaceholderText(tr("Find an operator"));
    search->setAccessibleName(search->placeholderText());
    search->setClearButtonEnabled(true);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("operatorColumnsList"));
    list->setAccessibleName(tr("Operators to show"));
    const bool wasPicked = m_choice.kind == OperatorColumnChoice::Kind::picked;
    for (const Operator& op : std::as_const(m_operators)) {
        auto* item = new QListWidgetItem(op.name, list);
        // The id travels with the item and is what gets stored; the name is there for display and
        // search.
        item->setData(Qt::UserRole, op.employeeId);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Coming from "all" or a zone, every operator starts ticked and the user removes some;
        // otherwise the earlier picks are restored.
        item->setCheckState(!wasPicked || m_choice.picked.contains(op.employeeId) ? Qt::Checked : Qt::Unchecked);
    }
    // Items are hidden, not removed, so their ticks survive a search. Query and names are folded
    // the same way before they are compared.
    connect(search, &QLineEdit::textChanged, list, [list](const QString& text) {
        const QString query = foldForSearch(text.trimmed());
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setHidden(!foldedContains(foldForSearch(list->item(i)->text()), query));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Buttons with the reset role neither accept nor reject, so the dialog stays open after "None"
    // or "All".
    QPushButton* none = buttons->addButton(tr("None"), QDialogButtonBox::ResetRole);
    QPushButton* every = buttons->addButton(tr("All"), QDialogButtonBox::ResetRole);
    // Changes only the items the search has left visible: filtering first and then pressing "None"
    // unticks the matches and keeps the other ticks.
    const auto checkShown = [list](Qt::CheckState state) {
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden())
                list->item(i)->setCheckState(state);
    };
    connect(none, &QPushButton::clicked, list, [checkShown] { checkShown(Qt::Unchecked); });
    connect(every, &QPushButton::clicked, list, [checkShown] { checkShown(Qt::Checked); });
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(search);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    dialog.resize(360, 480);
    if (dialog.exec() != QDialog::Accepted) {
        rebuildMenu(); // the menu's check goes back to the choice in force
        return;
    }
    OperatorColumnChoice choice;
    choice.kind = OperatorColumnChoice::Kind::picked;
    // Reads hidden items as well, so a search still in the field does not drop ticked operators.
    // With nothing ticked the choice is "picked" with an empty set, which is not the same as
    // "all".
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            choice.picked.insert(list->item(i)->data(Qt::UserRole).toString());
    setChoice(choice);
}
