/*
 * Builds a column of hide button, product mark, scrolling entries and a fixed bottom part, and
 * turns clicks into signals without moving the highlight itself. The entries come from
 * sidebarRows(), and addEntry() records each button in m_entries so that refreshEntries() can
 * recolour it later. A new highlight and a fold or unfold both go through refreshEntries() and
 * then scheduleConfigurationCheck(), which unfolds the configuration section again when the
 * highlighted pane belongs to it.
 */
#include "ui/app/dashboard_sidebar.h"

#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/app_localizations.h"
#include "ui/app/pane_table.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One line of text cut with an ellipsis, for the employee's name.
class ElidedText : public QLabel {
public:
    using QLabel::QLabel;
    // A minimum width of 0 lets the layout make the label narrower than its text. QLabel's own
    // minimum would hold the full width open, and the text would never need cutting.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        // The cut is worked out at each paint from the current width, so text() keeps the whole
        // name and a resize needs no extra handling.
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

} // namespace

DashboardSidebar::DashboardSidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(250);
    // A plain QWidget subclass does not draw a style sheet background unless this is set.
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("sidebar", true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 12);
    layout->setSpacing(4);

    // Hide button, top right.
    auto* hideRow = new QHBoxLayout;
    hideRow->addStretch(1);
    auto* hide = new QToolButton(this);
    hide->setObjectName(QStringLiteral("hideMenuButton"));
    hide->setToolTip(AppLocalizations::hideMenu());
    hide->setAccessibleName(hide->toolTip());
    hide->setAutoRaise(true);
    hide->setIcon(materialIcon(QStringLiteral("menu_open"), Theme::sidebarInk(true), 24));
    hide->setIconSize(QSize(24, 24));
    connect(hide, &QToolButton::clicked, this, &DashboardSidebar::hideRequested);
    hideRow->addWidget(hide);
    layout->addLayout(hideRow);

    // Product mark.
    auto* mark = new QHBoxLayout;
    mark->setContentsMargins(12, 0, 12, 12);
    mark->setSpacing(10);
    auto* truck = new QLabel(this);
    truck->setPixmap(materialIcon(QStringLiteral("local_shipping"), Theme::sidebarInk(true), 32).pixmap(32, 32));
    mark->addWidget(truck);
    auto* name = new QLabel(QStringLiteral("Tavo Plin"), this);
    name->setObjectName(QStringLiteral("sidebarProductName"));
    name->setProperty("textStyle", QStringLiteral("brand"));
    mark->addWidget(name, 1);
    layout->addLayout(mark);

    // Entries.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    // The list takes the width of the viewport, so entries fit without the horizontal scroll bar
    // switched off below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from entry to entry (the area scrolls to the focused one);
    // the area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget(scroll);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    // Entries come from the pane table; the configuration section sits where
    // its first entry falls, after a divider.
    for (const PaneRow* row : sidebarRows()) {
        switch (row->section) {
        case SidebarSection::main:
            addEntry(list, *row);
            break;
        case SidebarSection::configuration:
            // A null box means that the section is not built yet. Main rows with orders 10 to 50
            // therefore land above the divider, while Bin, a main row with order 110, lands below
            // the box. Configuration rows share the one box.
            if (m_configurationItems == nullptr)
                addConfigurationSection(list);
            addEntry(m_configurationItems, *row);
            break;
        // Footer rows are added further down, outside the scroll area, and sidebarRows() has
        // already dropped rows without a section.
        case SidebarSection::footer:
        case SidebarSection::none:
            break;
        }
    }
    // Takes up spare height, so that a short list stays together at the top.
    listLayout->addStretch(1);
    // Handed over once its layout exists, as QScrollArea requires; the area owns it from here on.
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    // Fixed at the bottom.
    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 8, 0, 0);
    bottomLayout->setSpacing(4);
    for (const PaneRow* row : sidebarRows()) {
        if (row->section == SidebarSection::footer)
            addEntry(bottom, *row);
    }

    m_employeeRow = new QWidget(bottom);
    m_employeeRow->setObjectName(QStringLiteral("sidebarEmployeeRow"));
    auto* employeeLayout = new QHBoxLayout(m_employeeRow);
    employeeLayout->setContentsMargins(14, 4, 12, 4);
    employeeLayout->setSpacing(6);
    auto* person = new QLabel(m_employeeRow);
    person->setPixmap(materialIcon(QStringLiteral("person"), Theme::sidebarCaptionInk(), 16).pixmap(16, 16));
    employeeLayout->addWidget(person);
    m_employeeName = new ElidedText(m_employeeRow);
    m_employeeName->setObjectName(QStringLiteral("sidebarEmployeeName"));
    m_employeeName->setProperty("textStyle", QStringLiteral("caption"));
    employeeLayout->addWidget(m_employeeName, 1);
    // Stays hidden until setEmployeeName() brings a name that is not empty.
    m_employeeRow->setVisible(false);
    bottomLayout->addWidget(m_employeeRow);

    auto* logout = new QPushButton(tr("Logout"), bottom);
    logout->setObjectName(QStringLiteral("sidebarLogout"));
    logout->setIcon(materialIcon(QStringLiteral("logout"), Theme::sidebarInk(false), 20));
    logout->setIconSize(QSize(20, 20));
    logout->setCursor(Qt::PointingHandCursor);
    connect(logout, &QPushButton::clicked, this, &DashboardSidebar::logoutRequested);
    bottomLayout->addWidget(logout);
    layout->addWidget(bottom);

    // Entries and the configuration header have no icons up to this point; this call draws the
    // first ones, with Pane::home as the starting highlight.
    refreshEntries();
}

// The container must already have a layout, because the button is added through
// container->layout().
QPushButton* DashboardSidebar::addEntry(QWidget* container, const PaneRow& row) {
    const bool subItem = row.section == SidebarSection::configuration;
    const Pane pane = row.pane;
    auto* button = new QPushButton(row.title(), container);
    button->setObjectName(QStringLiteral("sidebarItem_%1").arg(paneIndex(pane)));
    // refreshEntries() reads this size back to draw the icon, so 18 or 20 pixels is decided here
    // alone.
    button->setIconSize(subItem ? QSize(18, 18) : QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("subItem", subItem);
    connect(button, &QPushButton::clicked, this, [this, pane] { Q_EMIT itemSelected(pane); });
    container->layout()->addWidget(button);
    m_entries.append(Entry{pane, button, row.icon});
    return button;
}

void DashboardSidebar::addConfigurationSection(QWidget* list) {
    // The cast relies on the constructor having given the list a QVBoxLayout; addSpacing() is not
    // part of the QLayout base.
    auto* listLayout = static_cast<QVBoxLayout*>(list->layout());
    auto* divider = new QFrame(list);
    divider->setFixedHeight(1);
    divider->setProperty("divider", true);
    listLayout->addSpacing(6);
    listLayout->addWidget(divider);
    listLayout->addSpacing(6);

    // Icon, title and arrow are children of the button so the arrow can sit at its right end.
    m_configurationHeader = new QPushButton(list);
    m_configurationHeader->setObjectName(QStringLiteral("sidebarConfigurationHeader"));
    // The button has no text of its own, as the title is a child label, so a screen reader needs
    // the name from here.
    m_configurationHeader->setAccessibleName(tr("Configuration"));
    m_configurationHeader->setCursor(Qt::PointingHandCursor);
    // QPushButton takes its size hint from its own text and icon, both empty here, and not from
    // the layout inside it.
    m_configurationHeader->setMinimumHeight(40);
    auto* headerLayout = new QHBoxLayout(m_configurationHeader);
    headerLayout->setContentsMargins(12, 0, 12, 0);
    headerLayout->setSpacing(8);
    m_configurationIcon = new QLabel(m_configurationHeader);
    m_configurationTitle = new QLabel(tr("Configuration"), m_configurationHeader);
    m_configurationTitle->setObjectName(QStringLiteral("sidebarConfigurationTitle"));
    m_configurationArrow = new QLabel(m_configurationHeader);
    m_configurationArrow->setObjectName(QStringLiteral("sidebarConfigurationArrow"));
    m_configurationTitle->setProperty("textStyle", QStringLiteral("section"));
    // Mouse events fall through the labels to the button, so a click on the title or the arrow
    // folds the section like a click beside them.
    for (QLabel* part : {m_configurationIcon, m_configurationTitle, m_configurationArrow})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerLayout->addWidget(m_configurationIcon);
    headerLayout->addWidget(m_configurationTitle, 1);
    headerLayout->addWidget(m_configurationArrow);
    connect(m_configurationHeader, &QPushButton::clicked, this,
            [this] { setConfigurationExpanded(!m_configurationExpanded); });
    listLayout->addWidget(m_configurationHeader);

    m_configurationItems = new QWidget(list);
    m_configurationItems->setObjectName(QStringLiteral("sidebarConfigurationItems"));
    auto* configLayout = new QVBoxLayout(m_configurationItems);
    configLayout->setContentsMargins(0, 0, 0, 0);
    configLayout->setSpacing(1);
    // Starts folded, which has to agree with the initial false of m_configurationExpanded.
    m_configurationItems->setVisible(false);
    listLayout->addWidget(m_configurationItems);
}

void DashboardSidebar::setHighlightedIndex(Pane pane) {
    m_highlighted = pane;
    refreshEntries();
    scheduleConfigurationCheck();
}

void DashboardSidebar::setEmployeeName(const QString& name) {
    m_employeeName->setText(name);
    // The label may show the name cut short, so the tooltip carries it whole.
    m_employeeName->setToolTip(name);
    m_employeeRow->setVisible(!name.isEmpty());
}

void DashboardSidebar::setConfigurationExpanded(bool expanded) {
    // Without configuration rows there is no section to fold, and the flag stays false.
    if (m_configurationItems == nullptr)
        return;
    // Set before refreshEntries(), which picks the arrow from this flag.
    m_configurationExpanded = expanded;
    m_configurationItems->setVisible(expanded);
    refreshEntries();
    scheduleConfigurationCheck();
}

void DashboardSidebar::refreshEntries() {
    for (const Entry& entry : std::as_const(m_entries)) {
        const bool on = isSidebarItemHighlighted(entry.pane, m_highlighted);
        Theme::setStyleHook(entry.button, "selected", on);
        // The colour is part of the drawn icon, so a change of highlight needs a new icon and not
        // just a new style.
        entry.button->setIcon(materialIcon(entry.icon, Theme::sidebarInk(on), entry.button->iconSize().width()));
    }
    if (m_configurationHeader == nullptr)
        return;
    // The header lights up together with the entry inside it: with Pane::zones highlighted, both
    // Zones and Configuration are on.
    const bool sectionOn = isConfigurationSectionHighlighted(m_highlighted);
    const QColor sectionColor = Theme::sidebarInk(sectionOn);
    Theme::setStyleHook(m_configurationHeader, "selected", sectionOn);
    m_configurationIcon->setPixmap(materialIcon(QStringLiteral("settings"), sectionColor, 20).pixmap(20, 20));
    Theme::setStyleHook(m_configurationTitle, "selected", sectionOn);
    // Points up while the section is expanded.
    m_configurationArrow->setPixmap(
        materialIcon(m_configurationExpanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                     sectionColor, 20)
            .pixmap(20, 20));
}

// A configuration pane never hides behind a folded section: right after
// this frame the section opens again.
void DashboardSidebar::scheduleConfigurationCheck() {
    if (m_checkScheduled || m_configurationExpanded || !isConfigurationPane(m_highlighted))
        return;
    // Keeps it to one pending timer however often the highlight or the fold changes before it
    // fires.
    m_checkScheduled = true;
    // Runs from the event loop after the current handler has returned. If the user folds the
    // section while Zones is highlighted, it closes, and this opens it again. Both conditions are
    // tested anew because the highlight may have moved on meanwhile. With the sidebar as context,
    // the call is dropped if the sidebar is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_checkScheduled = false;
        if (!m_configurationExpanded && isConfigurationPane(m_highlighted))
            setConfigurationExpanded(true);
    });
}
