#pragma once

#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/configuration/visit_definition.h"

// The visit frequencies pane: definitions in the API's order, and a form
// with the frequency type, the times per week (1 to 7) and the days, kept in
// the order they were ticked.
class VisitDefinitionsController : public CataloguePaneController {
    Q_OBJECT
public:
    static inline const QString timesPerWeekType = QStringLiteral("timesPerWeek");
    static inline const QString twiceDailyType = QStringLiteral("twiceDaily");

    explicit VisitDefinitionsController(ApiService* api, QObject* parent = nullptr);

    const QList<VisitDefinition>& definitions() const { return m_definitions; }

    QString frequencyType() const { return m_type; }
    int timesPerWeek() const { return m_timesPerWeek; }
    const QList<int>& selectedDays() const { return m_days; }
    // Choosing "twiceDaily" also clears the days.
    void setFrequencyType(const QString& type);
    void setTimesPerWeek(int times);
    // Ticking adds the day at the end; unticking removes it.
    void setDaySelected(int day, bool selected);

    // The list title of a definition; a fallback when the stored definition
    // cannot become a frequency.
    static QString displayName(const VisitDefinition& definition);
    // Day letters of the list, Monday first.
    static QStringList dayLetters();

    DeleteQuestion deleteQuestion(const QString& id) const override;
    int count() const override { return int(m_definitions.size()); }
    QList<CatalogueCard> cards() const override;
    bool isListEmpty() const override { return m_definitions.isEmpty(); }

protected:
    QCoro::Task<> fetch(LoadState::Load& load) override;
    std::optional<QString> validate(SaveMode mode) const override;
    QCoro::Task<> sendCreate() override;
    QCoro::Task<> sendUpdate(QString id) override;
    QCoro::Task<> sendDelete(QString id) override;
    QString savedNotice(SaveMode mode) const override;
    QString deletedNotice() const override;
    void fillForm(const QString& id) override;
    void resetForm() override;

private:
    std::optional<int> sentTimesPerWeek() const;
    const VisitDefinition* find(const QString& id) const;

    QList<VisitDefinition> m_definitions;
    QString m_type = timesPerWeekType;
    int m_timesPerWeek = 3;
    QList<int> m_days;
};
