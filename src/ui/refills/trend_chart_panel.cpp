#include "ui/refills/trend_chart_panel.h"

#include "domain/refills/refill_trends_texts.h"
#include "ui/refills/trend_table_model.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {
// Beyond this many rows the week labels stand upright, or they overlap.
constexpr int kUprightLabelsFrom = 14;

// Axis and legend labels are drawn as rich text; names come from the server
// (items, categories) and must read as written.
QString asLabel(const QString& text) {
    return text.toHtmlEscaped();
}

QStringList asLabels(const QStringList& texts) {
    QStringList labels;
    labels.reserve(texts.size());
    for (const QString& text : texts)
        labels.append(asLabel(text));
    return labels;
}

void styleAxis(QAbstractAxis* axis) {
    axis->setLabelsBrush(Theme::chartInk());
    axis->setLinePenColor(Theme::chartGrid());
    axis->setGridLineColor(Theme::chartGrid());
    axis->setTitleVisible(false);
    // Names are short; cut to "..." once the chart's layout was worked out
    // for the hidden tab, they would stay cut.
    axis->setTruncateLabels(false);
}

// The highest number the value axis must reach: a cell's, or for stacked
// bars, which add up per row, a row's total.
int highestValue(const TrendTable& table, bool stacked) {
    int highest = 0;
    for (const QList<int>& row : table.cells) {
        int total = 0;
        for (int cell : row) {
            total = stacked ? total + cell : std::max(total, cell);
        }
        highest = std::max(highest, total);
    }
    return highest;
}
} // namespace

TrendChartPanel::TrendChartPanel(Kind kind, const QString& title, const QString& name, const QString& choiceLabel,
                                 QWidget* parent)
    : QWidget(parent), m_kind(kind), m_title(title) {
    setObjectName(name + QStringLiteral("Panel"));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setProperty("textStyle", QStringLiteral("title"));
    // Two lines: the title alone, then the chart's controls, so that two
    // panels fit side by side.
    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    // Made before the buttons after it, so Tab reaches it first.
    if (!choiceLabel.isEmpty()) {
        auto* label = new QLabel(choiceLabel, this);
        m_choice = new QComboBox(this);
        m_choice->setObjectName(name + QStringLiteral("Choice"));
        m_choice->setMinimumContentsLength(14);
        m_choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        label->setBuddy(m_choice);
        m_choice->view()->setAccessibleName(choiceLabel);
        controls->addWidget(label);
        controls->addWidget(m_choice);
    }

    m_toggle = new QCheckBox(RefillTrendsTexts::showAsTable(), this);
    m_toggle->setObjectName(name + QStringLiteral("TableToggle"));
    // Three of them on the tab: the description says which chart each turns.
    m_toggle->setAccessibleDescription(title);
    m_export = new QPushButton(materialIcon(QStringLiteral("file_download"), palette().buttonText().color(), 18),
                               RefillTrendsTexts::exportChart(), this);
    m_export->setObjectName(name + QStringLiteral("ExportButton"));
    m_export->setAccessibleDescription(title);
    connect(m_export, &QPushButton::clicked, this, &TrendChartPanel::exportRequested);

    controls->addStretch(1);
    controls->addWidget(m_toggle);
    controls->addWidget(m_export);

    m_chart = new QChart;
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setBackgroundBrush(Theme::surface());
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->legend()->setLabelColor(Theme::chartInk());
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    // The axes stay for the panel's life and only change their range: axes
    // taken out of a chart leave their labels drawn behind.
    m_labels = new QBarCategoryAxis(m_chart);
    styleAxis(m_labels);
    m_labels->setGridLineVisible(false);
    m_counts = new QValueAxis(m_chart);
    m_counts->setLabelFormat(QStringLiteral("%d"));
    styleAxis(m_counts);
    const bool horizontal = kind == Kind::horizontalBars;
    m_chart->addAxis(m_labels, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    m_chart->addAxis(m_counts, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    m_chart->legend()->setVisible(!horizontal);
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(name + QStringLiteral("Chart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setAccessibleName(title);
    m_chartView->setAccessibleDescription(RefillTrendsTexts::chartDescription(title));
    // A picture: the keyboard goes to its table instead.
    m_chartView->setFocusPolicy(Qt::NoFocus);
    m_chartView->viewport()->setFocusPolicy(Qt::NoFocus);
    m_chartView->setMinimumHeight(260);

    m_model = new TrendTableModel(this);
    m_tableView = new QTableView(this);
    m_tableView->setObjectName(name + QStringLiteral("Table"));
    m_tableView->setAccessibleName(title);
    m_tableView->setModel(m_model);
    m_tableView->setTabKeyNavigation(false);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tableView->horizontalHeader()->setStretchLastSection(true);

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_chartView);
    m_stack->addWidget(m_tableView);
    connect(m_toggle, &QCheckBox::toggled, this,
            [this](bool table) { m_stack->setCurrentWidget(table ? static_cast<QWidget*>(m_tableView) : m_chartView); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addLayout(controls);
    layout->addWidget(m_stack, 1);
}

void TrendChartPanel::setTable(const TrendTable& table) {
    if (table == m_model->table() && !m_chart->series().isEmpty())
        return;
    m_model->setTable(table);
    redrawChart();
}

void TrendChartPanel::redrawChart() {
    const TrendTable& table = m_model->table();
    m_chart->removeAllSeries();
    const qsizetype rows = table.rowLabels.size();
    const qsizetype series = table.columns.size() - 1;

    m_counts->setRange(0, std::max(highestValue(table, m_kind == Kind::stackedBars), 1));
    m_counts->applyNiceNumbers();
    m_labels->clear();
    if (m_kind == Kind::horizontalBars) {
        // Drawn from the bottom up: the first row goes last, on top.
        QStringList names;
        for (qsizetype r = rows - 1; r >= 0; --r)
            names.append(asLabel(table.axisLabels[r]));
        m_labels->append(names);
    } else {
        m_labels->append(asLabels(table.axisLabels));
        m_labels->setLabelsAngle(rows >= kUprightLabelsFrom ? -90 : 0);
    }
    if (rows == 0)
        return;

    if (m_kind == Kind::horizontalBars) {
        auto* bars = new QHorizontalBarSeries;
        auto* set = new QBarSet(asLabel(table.columns.value(1)));
        set->setColor(Theme::chartSeries(0));
        set->setBorderColor(Theme::chartSeries(0));
        for (qsizetype r = rows - 1; r >= 0; --r)
            set->append(table.cells[r].value(0));
        bars->append(set);
        bars->setBarWidth(0.7);
        m_chart->addSeries(bars);
        bars->attachAxis(m_labels);
        bars->attachAxis(m_counts);
        return;
    }

    if (m_kind == Kind::stackedBars) {
        auto* stacks = new QStackedBarSeries;
        for (qsizetype s = 0; s < series; ++s) {
            auto* set = new QBarSet(asLabel(table.columns[s + 1]));
            const QColor colour = Theme::chartSeries(int(s));
            set->setColor(colour);
            set->setBorderColor(colour);
            for (qsizetype r = 0; r < rows; ++r)
                set->append(table.cells[r].value(s));
            stacks->append(set);
        }
        stacks->setBarWidth(0.7);
        m_chart->addSeries(stacks);
        stacks->attachAxis(m_labels);
        stacks->attachAxis(m_counts);
        return;
    }

    for (qsizetype s = 0; s < series; ++s) {
        auto* line = new QLineSeries;
        line->setName(asLabel(table.columns[s + 1]));
        QPen pen(Theme::chartSeries(int(s)));
        pen.setWidth(2);
        // Told apart by more than colour: the second line is dashed.
        if (s % 2 == 1)
            pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        line->setPointsVisible(true);
        // A week the store lacks gets no point: the line joins the weeks
        // either side instead of dropping to a zero nobody counted.
        for (qsizetype r = 0; r < rows; ++r) {
            if (table.known.value(r, true))
                line->append(double(r), table.cells[r].value(s));
        }
        m_chart->addSeries(line);
        line->attachAxis(m_labels);
        line->attachAxis(m_counts);
    }
}
