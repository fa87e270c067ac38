#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QStackedWidget;
class QWidget;

// Carries the result of one pushed page to the coroutine waiting for it.
class RouteResult : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void finished(const QVariant& result);
};

// The window's page stack with named routes. Every entry of the stack has an
// id of its own, so that objects bound to a route instance go with it even
// when the same route is on the stack twice.
class Navigator : public QObject {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*(const QVariant& argument)>;

    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    // The navigator of the window (the most recently created one).
    static Navigator* instance();

    // The stacked widget showing the top page; the window takes it as its
    // central widget (and with it, ownership).
    QStackedWidget* widget() const;

    void registerRoute(const QString& name, PageFactory factory);
    bool hasRoute(const QString& name) const { return m_factories.contains(name); }

    // Pushes a new page. Throws std::invalid_argument for an unknown route.
    void push(const QString& route, const QVariant& argument = {});
    // Pushes and resolves with the result given to pop() when that page goes
    // away (an invalid QVariant when it goes away any other way).
    QCoro::Task<QVariant> pushForResult(QString route, QVariant argument = {});
    // Removes the top page; the bottom page is never removed this way.
    void pop(const QVariant& result = {});
    // Replaces the whole stack with one page. The new page is built before the
    // old ones are removed: if building it fails, the stack is left as it was.
    void replaceAll(const QString& route, const QVariant& argument = {});
    // Builds now, behind the page shown, the page a coming replaceAll(route)
    // will show, so that it starts its loads at once; that replaceAll takes
    // it instead of building another. Objects it registers are bound to it.
    // Any other navigation first discards it. Throws as push() does.
    void prepareReplacement(const QString& route);

    QString currentRoute() const;
    // The route prepareReplacement() built and no navigation has taken yet.
    QString preparedRoute() const { return m_prepared ? m_prepared->route : QString(); }
    QStringList routeStack() const;
    // The id of the top entry (0 when the stack is empty).
    quint64 currentEntryId() const;

Q_SIGNALS:
    // A route instance left the stack (popped or replaced); its page is gone.
    void routeRemoved(const QString& route, quint64 entryId);
    void currentRouteChanged(const QString& route);

private:
    struct Entry {
        QString route;
        quint64 id = 0;
        QPointer<QWidget> page;
        // Set while a pushForResult() waits for this entry.
        QPointer<RouteResult> result;
    };
    quint64 pushEntry(const QString& route, const QVariant& argument);
    void removeEntry(qsizetype index, const QVariant& result);
    void discardPrepared();
    void showTop();

    QPointer<QStackedWidget> m_stack;
    QHash<QString, PageFactory> m_factories;
    QList<Entry> m_entries;
    // Built by prepareReplacement(), not yet on the stack.
    std::optional<Entry> m_prepared;
    quint64 m_nextId = 1;
};
