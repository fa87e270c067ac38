/*
 * Lists the active visit definitions as cards with a week strip and edits one through a type, a
 * weekly count and a list of days. The three form values depend on each other: the setters keep
 * the count in range and the days free of duplicates, and validate() checks that days and count
 * agree. The send methods then build their requests from these values, leaving the count out for
 * the twice-daily type.
 */
#include "domain/configuration/visit_definitions_controller.h"

#include "domain/api/api_service.h"
#include "domain/configuration/catalogue_rules.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/models/argument_error.h"

#include <QCoreApplication>

VisitDefinitionsController::VisitDefinitionsController(ApiService* api, QObject* parent)
    : CataloguePaneController(api, parent) {}

void VisitDefinitionsController::setFrequencyType(const QString& type) {
    m_type = type;
    // Days picked for a weekly count are dropped here. Switching the other way keeps the days,
    // which must then match the count to pass validate().
    if (type == twiceDailyType)
        m_days.clear();
    Q_EMIT changed();
}

void VisitDefinitionsController::setTimesPerWeek(int times) {
    // Kept within the days of a week, so 0 becomes 1 and 9 becomes 7; a larger count could not be
    // met by distinct days.
    m_timesPerWeek = std::clamp(times, 1, 7);
    Q_EMIT changed();
}

void VisitDefinitionsController::setDaySelected(int day, bool selected) {
    // A day is added once only, because validate() compares the size of the list with the count
    // and a duplicate would count twice. Days stay in the order they were ticked.
    if (selected && !m_days.contains(day))
        m_days.append(day);
    else if (!selected)
        m_days.removeAll(day);
    Q_EMIT changed();
}

QStringList VisitDefinitionsController::dayLetters() {
    return AppSharedLocalizations::dayLetters();
}

QString VisitDefinitionsController::displayName(const VisitDefinition& definition) {
    // getDisplayName() throws on inconsistent data; catching it per definition lets cards() go on
    // with the rest of the list.
    try {
        return definition.getDisplayName(dayLetters(), &AppSharedLocalizations::visitFrequencyTimesPerWeek,
                                         AppSharedLocalizations::twiceADay());
    } catch (const ArgumentError&) {
        // Stored data the frequency rules refuse: say so rather than hide it.
        return tr("Invalid frequency (%1)").arg(definition.visitId);
    }
}

QList<CatalogueCard> VisitDefinitionsController::cards() const {
    QList<CatalogueCard> cards;
    for (const VisitDefinition& definition : m_definitions) {
        CatalogueCard card;
        card.id = definition.visitId;
        card.icon = QStringLiteral("event_repeat");
        card.title = displayName(definition);
        card.hasWeekStrip = true;
        card.stripDays = definition.selectedDays;
        card.stripTwiceDaily = definition.type == twiceDailyType;
        cards.append(card);
    }
    return cards;
}

QCoro::Task<> VisitDefinitionsController::fetch(LoadState::Load& load) {
    const std::optional<QList<VisitDefinition>> definitions =
        co_await load.run(tasks(), [&] { return api()->getVisitDefinitions(); });
    if (!definitions)
        co_return;
    // Reached only with a result, so a failed load keeps the old definitions.
    m_definitions.clear();
    for (const VisitDefinition& definition : *definitions) {
        if (!definition.isDeleted())
            m_definitions.append(definition);
    }
    load.succeed();
}

std::optional<QString> VisitDefinitionsController::validate(SaveMode) const {
    // With a count of 3 and days 0 and 2, the sizes 2 and 3 differ and the form is refused; adding
    // day 4 makes it pass.
    if (m_type == timesPerWeekType && m_days.size() != m_timesPerWeek)
        return tr("Please select exactly %1 day(s)").arg(m_timesPerWeek);
    if (m_type == twiceDailyType && m_days.isEmpty())
        return tr("Please select at least one day");
    return std::nullopt;
}

std::optional<int> VisitDefinitionsController::sentTimesPerWeek() const {
    // The form keeps a count even when twice daily hides its meaning, so it is withheld here:
    // creation then sends null and an update omits the field.
    if (m_type == twiceDailyType)
        return std::nullopt;
    return m_timesPerWeek;
}

QCoro::Task<> VisitDefinitionsController::sendCreate() {
    // The id is derived from the form: a count of 3 with days 0, 2 and 4 gives "3xM-W-F".
    VisitDefinitionCreate create{generateVisitId(m_type, m_timesPerWeek, m_days), m_type, sentTimesPerWeek(), m_days};
    co_await api()->createVisitDefinition(create);
}

QCoro::Task<> VisitDefinitionsController::sendUpdate(QString id) {
    // The id is not derived again, so a definition keeps its old one even when its days change.
    VisitDefinitionUpdate update{m_type, sentTimesPerWeek(), m_days};
    co_await api()->updateVisitDefinition(id, update);
}

QCoro::Task<> VisitDefinitionsController::sendDelete(QString id) {
    co_await api()->deleteVisitDefinition(id);
}

QString VisitDefinitionsController::savedNotice(SaveMode mode) const {
    return mode == SaveMode::create ? tr("Visit frequency created") : tr("Visit frequency updated");
}

QString VisitDefinitionsController::deletedNotice() const {
    return tr("Visit frequency deleted");
}

DeleteQuestion VisitDefinitionsController::deleteQuestion(const QString&) const {
    return {tr("Are you sure you want to delete this visit definition?"), {}};
}

void VisitDefinitionsController::fillForm(const QString& id) {
    if (const VisitDefinition* definition = find(id)) {
        m_type = definition->type;
        // A record without a count gets 3, the same default as resetForm(), so switching its type
        // to a weekly count has a value to start from.
        m_timesPerWeek = definition->timesPerWeek.value_or(3);
        m_days = definition->selectedDays;
    }
}

void VisitDefinitionsController::resetForm() {
    m_type = timesPerWeekType;
    m_timesPerWeek = 3;
    m_days.clear();
}

// The pointer goes into m_definitions and is good only until the next fetch() rebuilds the list.
const VisitDefinition* VisitDefinitionsController::find(const QString& id) const {
    for (const VisitDefinition& definition : m_definitions) {
        if (definition.visitId == id)
            return &definition;
    }
    return nullptr;
}
