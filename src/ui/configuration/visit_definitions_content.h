#pragma once

#include <QList>
#include <QWidget>

class CataloguePane;
class CatalogueForm;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class VisitDefinitionsController;
struct PaneServices;

// The visit frequencies pane (dashboard pane and the page at
// "/visit-definitions"): definitions with their labels and week strips, and
// a form with the frequency type, the times per week and the days.
class VisitDefinitionsContent : public QWidget {
    Q_OBJECT
public:
    explicit VisitDefinitionsContent(const PaneServices& services, QWidget* parent = nullptr);

    VisitDefinitionsController* controller() const { return m_controller; }
    CataloguePane* pane() const { return m_pane; }

    // Full day names of the form, Monday first.
    static QStringList weekDays();

private:
    void redrawForm();

    VisitDefinitionsController* m_controller;
    CataloguePane* m_pane;
    CatalogueForm* m_form;
    QComboBox* m_type;
    QLabel* m_timesLabel;
    QSlider* m_times;
    QList<QCheckBox*> m_days;
    bool m_redrawing = false;
};
