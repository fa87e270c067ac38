/*
 * Builds a modal dialog that gives a client's machines to operators: checkable machine rows on the
 * left, operator tiles with counts on the right. The selection and the assignments live in
 * m_model; widgets pass each action to it, then refresh copies its state back into checkboxes, row
 * tints, counts and tile enabling. Tapping a tile assigns the selection at once and emits
 * assigned, so closing the dialog has nothing left to apply. Rows are found by serial number and
 * tiles by operator id, where an empty id means the Available tile. The show coroutine opens the
 * dialog, forwards each assignment to a callback and waits for the end.
 */
#include "ui/route_planning/machine_assignment_dialog.h"

#include "domain/route_planning/attribution_query.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/operator_colors.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/dependency_label.h"
#include "ui/widgets/dialog_finished.h"
#include "ui/widgets/mnemonic_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The width is fixed, while the height follows the content up to the maximum; beyond that the two
// columns scroll.
constexpr int kWidth = 800;
constexpr int kMaxHeight = 700;

// Works on a copy and replaces the colour's alpha instead of scaling it, so a colour that was
// already translucent takes exactly the given value.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// A machine's row: the tint of its operator behind the checkbox and lines.
// A click on the row acts as a click on its checkbox.
class TintedRow : public QWidget {
public:
    using QWidget::QWidget;
    void setCheckBox(QCheckBox* check) { m_check = check; }

protected:
    // QWidget ignores a press by default, which would pass it on to the parent. Accepting the left
    // press makes this row the one that receives the matching release.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    // As with a button, releasing outside the row cancels the click. The checkbox's click() then
    // emits toggled, the same path as a click on the box itself. A deleted machine's box is
    // disabled, so its row does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_check && m_check->isEnabled() &&
            rect().contains(event->position().toPoint()))
            m_check->click();
        QWidget::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        // refresh stores the colour in this dynamic property. An unassigned machine gets an
        // invalid colour, and the row then paints nothing, leaving the dialog's background.
        const QColor tint = property("tint").value<QColor>();
        if (!tint.isValid() || tint.alpha() == 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    // A guarded pointer: it turns null if the checkbox is destroyed first, which the release
    // handler tests before use.
    QPointer<QCheckBox> m_check;
};

// A target: a coloured disc, the operator's name and its machine count.
// Enter and Space both press it.
// A search field whose Enter is its own, not the dialog's default button.
class FindField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Called on Enter; it may be left empty, in which case the key is still swallowed.
    std::function<void()> entered;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (entered)
                entered();
            // Neither the base class nor the dialog sees the key after this, so Enter here cannot
            // press a default button or emit returnPressed.
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// A self-painted button for one assignment target: disc, bold name and count line. The name and
// colour are fixed at construction; only the count and the enabled state change, both driven by
// the dialog's refresh.
class TargetTile : public QAbstractButton {
public:
    TargetTile(const QString& name, const QColor& color, bool available, QWidget* parent)
        : QAbstractButton(parent), m_name(name), m_color(color), m_available(available) {
        // The text feeds the button's mnemonic and screen readers; the name
        // itself is what the tile draws.
        setText(escapeMnemonic(name));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setCount(const QString& count) {
        // refresh sets the count on every tile after each change, so an unchanged text returns
        // early and saves a repaint.
        if (m_count == count)
            return;
        m_count = count;
        setAccessibleDescription(count);
        update();
    }
    QString count() const { return m_count; }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Two text lines plus 14 of padding, but at least 40: a font height of 16 gives 46, while
        // 12 gives 38 and is raised to 40. The vertical size policy is Fixed, so this is the
        // height the tile gets.
        return {180, qMax(40, 2 * metrics.height() + 14)};
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
            // Leads to clicked as a mouse press does, so the keyboard takes the same path into
            // tapTarget.
            animateClick();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool enabled = isEnabled();
        // Drawn one pixel inside the widget, so that the two-pixel focus outline is not cut off at
        // the edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor background = Theme::tileBackground();
        // The hover and press tint appears only when the tile can act; a disabled tile keeps the
        // plain background.
        if (enabled && (underMouse() || isDown()))
            background = withAlpha(m_color, 0.12);
        painter.setBrush(background);
        painter.setPen(hasFocus() ? QPen(Theme::primary(), 2) : QPen(Theme::outline(), 1));
        painter.drawRoundedRect(box, 8, 8);

        const int disc = 28;
        const QRect discRect(10, (height() - disc) / 2, disc, disc);
        const QColor discColor = enabled ? m_color : withAlpha(m_color, 0.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(discColor);
        painter.drawEllipse(discRect);
        // Only the Available tile carries the icon. Shrinking the 28-pixel disc by 5 on each side
        // leaves an 18-pixel square, the size the icon is asked for.
        if (m_available)
            materialIcon(QStringLiteral("remove"), Qt::white, 18)
                .paint(&painter, discRect.adjusted(5, 5, -5, -5));

        const QFontMetrics metrics(font());
        // QRect::right() is the last pixel inside the disc: 10 + 28 - 1 = 37, so the text starts
        // at 47. A tile 180 wide then leaves 180 - 47 - 8 = 125 for it.
        const int textLeft = discRect.right() + 10;
        const int textWidth = width() - textLeft - 8;
        const int top = (height() - 2 * metrics.height()) / 2;
        QFont nameFont = font();
        nameFont.setBold(true);
        painter.setFont(nameFont);
        painter.setPen(enabled ? Theme::onSurface() : Theme::faintInk());
        // The name is cut with the bold font's metrics, since it is drawn bold; the regular
        // metrics would usually measure it too narrow and let it overrun.
        painter.drawText(QRect(textLeft, top, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, textWidth));
        painter.setFont(font());
        painter.setPen(enabled ? Theme::onSurfaceVariant() : Theme::faintInk());
        painter.drawText(QRect(textLeft, top + metrics.height(), textWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_count);
    }

    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        // The background depends on underMouse(), so entering and leaving each ask for a repaint.
        update();
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    QString m_name;
    QColor m_color;
    bool m_available;
    QString m_count;
};

// The icon has no text beside it, so the label serves as both the tooltip and the name read by
// screen readers.
QToolButton* iconButton(const QString& objectName, const QString& icon, const QString& label,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(materialIcon(icon, Theme::onSurfaceVariant(), 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Wraps content in a vertical scroll area that takes ownership of it. The content must already
// have its layout, or Qt will not show it.
QScrollArea* scrollArea(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    // The rows and tiles sit on the dialog's own background.
    area->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns this fill on for the content.
    content->setAutoFillBackground(false);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

} // namespace

MachineAssignmentDialog::MachineAssignmentDialog(Client client, PlanningState state,
                                                 QString preselectedOperatorId, QWidget* parent)
    : QDialog(parent), m_model(std::move(client), std::move(state)) {
    setObjectName(QStringLiteral("machineAssignmentDialog"));
    setWindowTitle(tr("Machine assignment"));
    // With a parent only that window and its ancestors are blocked; without one there is no window
    // to attach to, so the whole application is.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setFixedWidth(kWidth);
    setMaximumHeight(kMaxHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(buildHeader());

    // A client with no machines gets a message in place of both columns. No rows, tiles or
    // selection label exist then, and refresh has to cope with that.
    if (m_model.machines().isEmpty()) {
        auto* empty = new QWidget(this);
        empty->setObjectName(QStringLiteral("assignmentEmpty"));
        auto* emptyLayout = new QVBoxLayout(empty);
        emptyLayout->setContentsMargins(0, 32, 0, 32);
        auto* icon = new QLabel(empty);
        icon->setPixmap(
            materialIcon(QStringLiteral("coffee_maker"), Theme::emptyStateIcon(), 56).pixmap(56, 56));
        icon->setAlignment(Qt::AlignCenter);
        emptyLayout->addWidget(icon);
        auto* text = new QLabel(tr("No machine for this client"), empty);
        text->setObjectName(QStringLiteral("assignmentEmptyText"));
        text->setAlignment(Qt::AlignCenter);
        text->setProperty("textStyle", QStringLiteral("muted"));
        emptyLayout->addWidget(text);
        layout->addWidget(empty, 1);
    } else {
        auto* columns = new QHBoxLayout;
        columns->setSpacing(16);
        columns->addWidget(buildMachineColumn(), 3);
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::VLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setProperty("divider", true);
        columns->addWidget(divider);
        columns->addWidget(buildTargetColumn(), 2);
        layout->addLayout(columns, 1);
    }

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* save = new QPushButton(AppLocalizations::save(), this);
    save->setObjectName(QStringLiteral("assignmentSave"));
    save->setProperty("variant", QStringLiteral("filled"));
    // Enter on a row must not close the dialog.
    save->setAutoDefault(false);
    // tapTarget has already emitted each assignment when it was made, so this button only closes
    // the dialog. The close button in the header is wired the same way.
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(save);
    layout->addLayout(footer);

    // Fills in counts and sets which tiles are enabled before the size hint is read and the first
    // focus is chosen, since both depend on it. A hint of 540 gives a height of 540, one of 1200
    // gives 700.
    refresh();
    resize(kWidth, qMin(kMaxHeight, sizeHint().height()));

    // The first focus: the preselected tile when it can act, else the first row.
    QWidget* first = m_tiles.value(preselectedOperatorId);
    // An empty id must be ruled out by itself, because m_tiles also holds the Available tile under
    // the empty key and would return it although nothing was preselected.
    if (preselectedOperatorId.isEmpty() || !first || !first->isEnabled()) {
        first = nullptr;
        for (const Machine& machine : m_model.machines()) {
            QCheckBox* check = m_checks.value(machine.serialNumber);
            if (check && check->isEnabled()) {
                first = check;
                break;
            }
        }
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    else
        save->setFocus(Qt::OtherFocusReason);
}

QWidget* MachineAssignmentDialog::buildHeader() {
    auto* header = new QWidget(this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* icon = new QLabel(header);
    icon->setPixmap(materialIcon(QStringLiteral("assignment"), Theme::primary(), 24).pixmap(24, 24));
    top->addWidget(icon);
    auto* title = new QLabel(tr("Machine assignment"), header);
    title->setObjectName(QStringLiteral("assignmentTitle"));
    title->setProperty("textStyle", QStringLiteral("title"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    title->setFont(titleFont);
    top->addWidget(title, 1);
    auto* close = iconButton(QStringLiteral("assignmentClose"), QStringLiteral("close"),
                             AppLocalizations::close(), header);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    top->addWidget(close);
    layout->addLayout(top);

    const Client& client = m_model.client();
    auto* subtitle =
        new QLabel(tr("%1 (%2 machines)").arg(client.name).arg(m_model.machines().size()), header);
    subtitle->setObjectName(QStringLiteral("assignmentClient"));
    // Plain text, so a client name containing markup characters is shown as written; the row
    // labels below do the same.
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("textStyle", QStringLiteral("muted"));
    layout->addWidget(subtitle);
    return header;
}

QWidget* MachineAssignmentDialog::buildMachineColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    m_selectedCount = new QLabel(column);
    m_selectedCount->setObjectName(QStringLiteral("assignmentSelectedCount"));
    QFont countFont = m_selectedCount->font();
    countFont.setBold(true);
    m_selectedCount->setFont(countFont);
    bar->addWidget(m_selectedCount, 1);
    auto* unassigned = iconButton(QStringLiteral("assignmentSelectUnassigned"),
                                  QStringLiteral("assignment_late"), tr("Unassigned"), column);
    // The three selection buttons change only the model. refresh then sets the boxes with their
    // signals blocked, so a change to many rows does not come back through toggle once per row.
    connect(unassigned, &QToolButton::clicked, this, [this] {
        m_model.selectUnassigned();
        refresh();
    });
    bar->addWidget(unassigned);
    auto* all = iconButton(QStringLiteral("assignmentSelectAll"), QStringLiteral("select_all"),
                           tr("Select all"), column);
    connect(all, &QToolButton::clicked, this, [this] {
        m_model.selectAll();
        refresh();
    });
    bar->addWidget(all);
    auto* none = iconButton(QStringLiteral("assignmentClearSelection"), QStringLiteral("clear_all"),
                            tr("None"), column);
    connect(none, &QToolButton::clicked, this, [this] {
        m_model.clearSelection();
        refresh();
    });
    bar->addWidget(none);
    layout->addLayout(bar);

    // Created without a parent: the scroll area takes ownership below, once the rows and their
    // layout are in place.
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("assignmentRows"));
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 4, 0);
    rowsLayout->setSpacing(4);
    for (const Machine& machine : m_model.machines())
        rowsLayout->addWidget(buildMachineRow(machine));
    rowsLayout->addStretch(1);
    layout->addWidget(scrollArea(rows, column), 1);
    return column;
}

QWidget* MachineAssignmentDialog::buildMachineRow(const Machine& machine) {
    // Also made without a parent; adding it to the rows layout in buildMachineColumn gives it one.
    auto* row = new TintedRow;
    row->setObjectName(QStringLiteral("machineRow:") + machine.serialNumber);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);

    const QString title = MachineAssignment::machineTitle(machine);
    const bool deleted = machine.isDeleted();
    // The title is a label beside the box, so that it can carry the bin
    // marker; the box is named after it, and a click anywhere on the row
    // toggles it.
    auto* check = new QCheckBox(row);
    check->setObjectName(QStringLiteral("machineCheck:") + machine.serialNumber);
    check->setAccessibleName(title);
    layout->addWidget(check, 0, Qt::AlignTop);
    row->setCheckBox(check);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    QFont titleFont = row->font();
    titleFont.setBold(true);
    if (deleted) {
        // Unchecked and disabled for good: a machine in the bin is not given away.
        check->setEnabled(false);
        auto* label = new DependencyLabel(title, DependencyState::deleted,
                                          DependencyLabel::Style{titleFont, std::nullopt}, row);
        label->setObjectName(QStringLiteral("machineTitle:") + machine.serialNumber);
        lines->addWidget(label);
    } else {
        auto* label = new QLabel(title, row);
        label->setObjectName(QStringLiteral("machineTitle:") + machine.serialNumber);
        label->setTextFormat(Qt::PlainText);
        label->setFont(titleFont);
        lines->addWidget(label);
    }
    // Gathers what the labels beside the box show, because the box has no text of its own. A
    // deleted machine with a location and an old serial is described in the order deleted,
    // location, old serial.
    QStringList description;
    if (const std::optional<QString> location = m_model.locationText(machine)) {
        auto* label = new QLabel(*location, row);
        label->setObjectName(QStringLiteral("machineLocation:") + machine.serialNumber);
        label->setTextFormat(Qt::PlainText);
        label->setProperty("textStyle", QStringLiteral("muted"));
        lines->addWidget(label);
        description.append(*location);
    }
    if (MachineAssignment::hasPendingSerial(machine)) {
        const QString old = tr("Ancien : %1").arg(machine.serialNumber);
        auto* label = new QLabel(old, row);
        label->setObjectName(QStringLiteral("machineOldSerial:") + machine.serialNumber);
        label->setTextFormat(Qt::PlainText);
        label->setProperty("textStyle", QStringLiteral("muted"));
        lines->addWidget(label);
        description.append(old);
    }
    if (deleted)
        description.prepend(AppLocalizations::deletedSuffix().trimmed());
    check->setAccessibleDescription(description.join(QStringLiteral(", ")));
    layout->addLayout(lines, 1);

    const QString serial = machine.serialNumber;
    // toggled fires for setChecked as well as for clicks, which is why refresh blocks the box's
    // signals. The serial is captured by value, as the machine reference belongs to the caller.
    connect(check, &QCheckBox::toggled, this, [this, serial](bool checked) { toggle(serial, checked); });
    m_checks.insert(serial, check);
    m_rows.insert(serial, row);
    return row;
}

QWidget* MachineAssignmentDialog::buildTargetColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* heading = new QLabel(tr("Assign to operator"), column);
    heading->setObjectName(QStringLiteral("assignmentTargetsHeading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setMinimumHeight(24);
    layout->addWidget(heading);

    // Forty operators do not fit: a name typed here keeps the tiles that
    // match, and Enter gives the selection to the first of them.
    auto* find = new FindField(column);
    find->setObjectName(QStringLiteral("assignmentOperatorSearch"));
    find->setPlaceholderText(tr("Find an operator"));
    find->setAccessibleName(find->placeholderText());
    find->setClearButtonEnabled(true);
    // Qt gives the clear button's action this internal name, and the action exists only once the
    // clear button is enabled. If the lookup finds nothing, the text is simply left alone.
    if (auto* clear = find->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(tr("Clear search"));
    layout->addWidget(find);

    auto* tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("assignmentTiles"));
    auto* tilesLayout = new QVBoxLayout(tiles);
    tilesLayout->setContentsMargins(2, 2, 6, 2);
    tilesLayout->setSpacing(6);
    // Added before the operators, so it stays at the top; its empty operator id is what the filter
    // and refresh recognise it by.
    tilesLayout->addWidget(buildTile(QString(), tr("Available"), Theme::faintInk(), true));
    const QList<Operator>& operators = m_model.state().operators();
    // The operators already serving the client come first.
    QSet<QString> serving;
    // An unassigned machine has no value here and is skipped. Using a set means an operator with
    // several of the client's machines counts once.
    for (const std::optional<QString>& op : m_model.localAssignments())
        if (op)
            serving.insert(*op);
    for (const Operator& op : operatorsMatching(operators, QString(), serving))
        tilesLayout->addWidget(
            buildTile(op.employeeId, op.name, operatorColor(operators, op.employeeId), false));
    // The lambda holds its own copy of the operator list. It matches without the serving set,
    // since only membership matters here: tiles are hidden or shown in place and keep the order
    // they were built in.
    connect(find, &QLineEdit::textChanged, this, [this, operators](const QString& text) {
        QSet<QString> shown;
        for (const Operator& op : operatorsMatching(operators, text))
            shown.insert(op.employeeId);
        for (QAbstractButton* tile : std::as_const(m_tileOrder)) {
            const QString id = tile->property("operatorId").toString();
            // The Available tile has an empty id and so stays visible whatever is typed.
            tile->setVisible(id.isEmpty() || shown.contains(id));
        }
    });
    find->entered = [this] {
        for (QAbstractButton* tile : std::as_const(m_tileOrder))
            if (!tile->property("operatorId").toString().isEmpty() && tile->isVisibleTo(this) && tile->isEnabled()) {
                tile->click();
                return;
            }
    };
    tilesLayout->addStretch(1);
    layout->addWidget(scrollArea(tiles, column), 1);
    return column;
}

// Makes a tile and registers it twice: m_tiles finds one by id, while m_tileOrder keeps all of
// them in display order for filtering, Enter and refresh. The layout that receives the tile gives
// it its parent.
QAbstractButton* MachineAssignmentDialog::buildTile(const QString& operatorId, const QString& name,
                                                    const QColor& color, bool available) {
    auto* tile = new TargetTile(name, color, available, nullptr);
    tile->setObjectName(available ? QStringLiteral("assignmentTargetAvailable")
                                  : QStringLiteral("assignmentTarget:") + operatorId);
    tile->setAccessibleName(name);
    tile->setProperty("operatorId", operatorId);
    connect(tile, &QAbstractButton::clicked, this, [this, operatorId] { tapTarget(operatorId); });
    // Two operators sharing an id: the first one's tile answers for it.
    if (!m_tiles.contains(operatorId))
        m_tiles.insert(operatorId, tile);
    m_tileOrder.append(tile);
    return tile;
}

void MachineAssignmentDialog::toggle(const QString& serialNumber, bool checked) {
    // Refreshes only when the model reports true, so a call that it turns down causes no redraw.
    if (m_model.setSelected(serialNumber, checked))
        refresh();
}

void MachineAssignmentDialog::tapTarget(const QString& operatorId) {
    // An empty result means that no assignment was made, so there is no refresh and no signal.
    const std::optional<MachineAssignment::Assignment> done = m_model.tap(operatorId);
    if (!done)
        return;
    // Read before refresh, because disabling a tile that has the focus makes Qt move the focus
    // away and the answer would be lost.
    const bool tileHadFocus = focusWidget() && m_tileOrder.contains(focusWidget());
    refresh();
    // Emitted after the refresh, so a listener finds the dialog already showing the new
    // assignment.
    Q_EMIT assigned(done->serialNumbers, done->operatorId);
    // The tiles are disabled now; keep the keyboard user among the rows.
    if (tileHadFocus) {
        for (const Machine& machine : m_model.machines()) {
            QCheckBox* check = m_checks.value(machine.serialNumber);
            if (check && check->isEnabled()) {
                check->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

QString MachineAssignmentDialog::countText(int count) {
    // Zero takes the singular form: 0 gives "0 machine", 1 gives "1 machine" and 2 gives "2
    // machines", before translation.
    return count >= 2 ? tr("%1 machines").arg(count) : tr("%1 machine").arg(count);
}

QString MachineAssignmentDialog::selectedText(int count) {
    return tr("%1 sélectionnée(s)").arg(count);
}

QColor MachineAssignmentDialog::rowTint(const QColor& operatorColor) {
    return withAlpha(operatorColor, 0.15);
}

// The one place where model state reaches the widgets. It can be repeated freely, as it changes
// nothing in the model, and must follow each model change.
void MachineAssignmentDialog::refresh() {
    if (m_selectedCount)
        m_selectedCount->setText(selectedText(int(m_model.selectedMachineIds().size())));
    const QList<Operator>& operators = m_model.state().operators();
    for (const Machine& machine : m_model.machines()) {
        const QString& serial = machine.serialNumber;
        if (QCheckBox* check = m_checks.value(serial)) {
            // Without the blocker, setChecked would emit toggled and re-enter toggle, and possibly
            // this method, halfway through the loop.
            const QSignalBlocker blocker(check);
            check->setChecked(m_model.isSelected(serial));
        }
        // Left invalid for a machine with no operator, which clears the tint of one that was just
        // made available. A deleted machine is grey even if an operator is recorded for it.
        QColor tint;
        if (machine.isDeleted())
            tint = rowTint(Theme::faintInk());
        else if (const std::optional<QString> op = m_model.operatorOf(serial))
            tint = rowTint(operatorColor(operators, *op));
        if (QWidget* row = m_rows.value(serial)) {
            // Setting a dynamic property does not repaint by itself, so update() is called, and
            // only for rows whose colour really changed.
            if (row->property("tint").value<QColor>() != tint) {
                row->setProperty("tint", tint);
                row->update();
            }
        }
    }
    const bool enabled = m_model.tilesEnabled();
    for (QAbstractButton* tile : std::as_const(m_tileOrder)) {
        const QString operatorId = tile->property("operatorId").toString();
        const int count = operatorId.isEmpty() ? m_model.availableCount() : m_model.countFor(operatorId);
        // The cast holds because buildTile is what fills m_tileOrder, and it creates nothing but
        // TargetTile objects.
        static_cast<TargetTile*>(tile)->setCount(countText(count));
        tile->setEnabled(enabled);
    }
}

// The arguments are taken by value because a coroutine outlives the call that started it, and
// references could dangle across the wait. The parent pointer is used only before the wait.
QCoro::Task<> MachineAssignmentDialog::show(Client client, QWidget* parent, AssignmentCallback callback,
                                            PlanningState state, QString preselectedOperatorId) {
    QPointer<MachineAssignmentDialog> dialog = new MachineAssignmentDialog(
        std::move(client), std::move(state), std::move(preselectedOperatorId), parent);
    // The dialog is also the context object, so the connection ends with it. The callback can run
    // several times, once for each assignment made while the dialog is open.
    connect(dialog, &MachineAssignmentDialog::assigned, dialog,
            [callback](const QStringList& serials, const QString& operatorId) {
                if (callback)
                    callback(serials, operatorId);
            });
    dialog->open();
    co_await awaitFinished(dialog);
    // The parent may have destroyed the dialog during the wait; the guarded pointer is then null
    // and there is nothing left to delete.
    if (dialog)
        dialog->deleteLater();
}
