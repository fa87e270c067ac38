#pragma once

#include "domain/configuration/catalogue_card.h"
#include "domain/status/load_state.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class ApiService;

// What the delete confirmation asks: the pane's message and, when the
// deletion has consequences, a warning shown under it.
struct DeleteQuestion {
    QString message;
    QString warning; // empty: none
};

// The behaviour every catalogue pane shares: one load at a time published
// through a LoadState, a selection (tapping the selected record again
// closes the form), the add form, Close/Cancel, save with validation and
// notices, delete behind a confirmation. A pane's controller adds its
// records, its form fields, its requests and its texts.
//
// Results that arrive after the controller is gone are dropped: its requests
// are awaited through its TaskScope, so no notice follows a closed pane.
class CataloguePaneController : public QObject {
    Q_OBJECT
public:
    using Confirm = std::function<QCoro::Task<bool>(DeleteQuestion)>;

    explicit CataloguePaneController(ApiService* api, QObject* parent = nullptr);
    ~CataloguePaneController() override;

    LoadState* loadState() { return &m_loadState; }
    const std::optional<QString>& selectedId() const { return m_selectedId; }
    bool isAdding() const { return m_adding; }
    // Whether the right-hand form shows.
    virtual bool isFormOpen() const { return m_adding || m_selectedId.has_value(); }
    bool isEditing() const { return !m_adding && m_selectedId.has_value(); }

    // The number in the header's count badge.
    virtual int count() const = 0;
    // The list's lines, in the order shown.
    virtual QList<CatalogueCard> cards() const = 0;
    // Whether the list shows its empty text instead of cards.
    virtual bool isListEmpty() const = 0;

    // What the delete confirmation of record `id` says.
    virtual DeleteQuestion deleteQuestion(const QString& id) const = 0;

    // How the pane asks before deleting (the host's dialog); none answers no.
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    // Starts a load that nobody awaits (creation, Refresh, Retry).
    void load();
    // A load the caller awaits.
    QCoro::Task<> reload();
    // Tapping a card.
    void select(const QString& id);
    // The header's add button.
    void add();
    // Close and Cancel.
    void close();
    // The primary button (or Enter where the pane says so).
    void save();
    // A card's delete button.
    void remove(const QString& id);

Q_SIGNALS:
    // Records, selection, adding or form fields changed: redraw.
    void changed();
    // A transient notice for the user.
    void noticeRequested(const QString& text);

protected:
    enum class SaveMode { none, create, update };

    // Runs the pane's list requests through `load` (LoadState::Load::run)
    // and stores what it keeps, then calls load.succeed().
    virtual QCoro::Task<> fetch(LoadState::Load& load) = 0;
    // Which request the primary button sends now.
    virtual SaveMode saveMode() const;
    // The notice when the form is not valid; nothing when it is.
    virtual std::optional<QString> validate(SaveMode mode) const = 0;
    virtual QCoro::Task<> sendCreate() = 0;
    virtual QCoro::Task<> sendUpdate(QString id) = 0;
    virtual QCoro::Task<> sendDelete(QString id) = 0;
    virtual QString savedNotice(SaveMode mode) const = 0;
    virtual QString deletedNotice() const = 0;
    // Fills the form from the record (selection) or empties it (add, close).
    virtual void fillForm(const QString& id) = 0;
    virtual void resetForm() = 0;
    // After a successful save: by default the form is emptied and closes.
    virtual void afterSaved(SaveMode mode);
    // After a successful delete: by default nothing changes.
    virtual void afterDeleted(const QString& id);
    // Tapping the selected card: by default the selection is cleared.
    virtual void deselect();

    ApiService* api() const { return m_api; }
    void setSelectedId(std::optional<QString> id) { m_selectedId = std::move(id); }
    void setAdding(bool adding) { m_adding = adding; }
    void notify(const QString& text) { Q_EMIT noticeRequested(text); }
    // Starts and awaits a request of this pane (TaskScope::guard): aborted,
    // and TaskCancelled, once the controller is gone.
    template <typename Start> auto guard(Start&& start) const {
        return m_tasks.guard(std::forward<Start>(start));
    }
    const TaskScope& tasks() const { return m_tasks; }
    void start(QCoro::Task<> task) { m_tasks.start(std::move(task)); }

private:
    QCoro::Task<> saveTask();
    QCoro::Task<> removeTask(QString id);

    ApiService* m_api;
    LoadState m_loadState;
    std::optional<QString> m_selectedId;
    bool m_adding = false;
    Confirm m_confirm;
    // Last: cancelled first when the controller goes.
    TaskScope m_tasks;
};
