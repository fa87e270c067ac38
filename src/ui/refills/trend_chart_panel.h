#pragma once

#include "domain/refills/refill_trend_tables.h"

#include <QWidget>

class QBarCategoryAxis;
class QCheckBox;
class QComboBox;
class QChart;
class QChartView;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTableView;
class QValueAxis;
class TrendTableModel;

// One trend: its title, a chart drawn from a TrendTable and, behind "Show as
// table", a table view of the same numbers for screen readers and the
// keyboard; "Export chart…" asks for a picture of it.
class TrendChartPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        stackedBars,    // one stack per row, one segment per series
        lines,          // one line per series over the rows
        horizontalBars, // one bar per row, the first row on top
    };

    // `name` prefixes the object names of the panel's parts ("categories" →
    // "categoriesChart", "categoriesTable", …). With a `choiceLabel`, a
    // drop-down of the chart's own follows the title ("operatorsChoice").
    TrendChartPanel(Kind kind, const QString& title, const QString& name, const QString& choiceLabel = {},
                    QWidget* parent = nullptr);

    void setTable(const TrendTable& table);

    QString title() const { return m_title; }
    QChartView* chartView() const { return m_chartView; }
    QTableView* tableView() const { return m_tableView; }
    TrendTableModel* tableModel() const { return m_model; }
    QCheckBox* tableToggle() const { return m_toggle; }
    QComboBox* choice() const { return m_choice; }

Q_SIGNALS:
    void exportRequested();

private:
    void redrawChart();

    Kind m_kind;
    QString m_title;
    QComboBox* m_choice = nullptr;
    QCheckBox* m_toggle = nullptr;
    QPushButton* m_export = nullptr;
    QStackedWidget* m_stack = nullptr;
    QChart* m_chart = nullptr;
    QBarCategoryAxis* m_labels = nullptr;
    QValueAxis* m_counts = nullptr;
    QChartView* m_chartView = nullptr;
    QTableView* m_tableView = nullptr;
    TrendTableModel* m_model = nullptr;
};
