#include "ui/navigation/navigator.h"

#include <QCoroSignal>
#include <QDebug>
#include <QStackedWidget>
#include <stdexcept>
#include <utility>

namespace {
QPointer<Navigator> g_instance;
} // namespace

Navigator::Navigator(QObject* parent) : QObject(parent), m_stack(new QStackedWidget) {
    m_stack->setObjectName(QStringLiteral("navigatorStack"));
    g_instance = this;
}

Navigator::~Navigator() {
    // Until a window adopts it, the stack (and every page in it) is ours.
    if (m_stack && !m_stack->parent())
        delete m_stack;
}

Navigator* Navigator::instance() {
    return g_instance;
}

QStackedWidget* Navigator::widget() const {
    return m_stack;
}

void Navigator::registerRoute(const QString& name, PageFactory factory) {
    m_factories.insert(name, std::move(factory));
}

quint64 Navigator::pushEntry(const QString& route, const QVariant& argument) {
    const auto factory = m_factories.constFind(route);
    if (factory == m_factories.constEnd())
        throw std::invalid_argument("Unknown route: " + route.toStdString());
    // The entry is on the stack while its page is built, so that objects the
    // page registers are bound to it.
    const quint64 id = m_nextId++;
    m_entries.append(Entry{route, id, nullptr, nullptr});
    QWidget* page = nullptr;
    try {
        page = (*factory)(argument);
        if (!page)
            throw std::logic_error("Route " + route.toStdString() + " built no page");
    } catch (...) {
        removeEntry(m_entries.size() - 1, {});
        throw;
    }
    m_entries.last().page = page;
    m_stack->addWidget(page);
    return id;
}

void Navigator::removeEntry(qsizetype index, const QVariant& result) {
    const Entry entry = m_entries.takeAt(index);
    if (entry.page) {
        m_stack->removeWidget(entry.page);
        entry.page->hide();
        // Later: the page may be the one whose handler asked for this navigation.
        entry.page->deleteLater();
    }
    if (entry.result) {
        Q_EMIT entry.result->finished(result);
        entry.result->deleteLater();
    }
    Q_EMIT routeRemoved(entry.route, entry.id);
}

void Navigator::showTop() {
    if (m_entries.isEmpty())
        return;
    const Entry& top = m_entries.last();
    m_stack->setCurrentWidget(top.page);
    qInfo().noquote() << QStringLiteral("[Navigator] \u2192 %1").arg(top.route);
    Q_EMIT currentRouteChanged(top.route);
}

void Navigator::push(const QString& route, const QVariant& argument) {
    discardPrepared();
    pushEntry(route, argument);
    showTop();
}

QCoro::Task<QVariant> Navigator::pushForResult(QString route, QVariant argument) {
    discardPrepared();
    pushEntry(route, argument);
    QPointer<RouteResult> waiter = new RouteResult;
    waiter->setParent(this);
    m_entries.last().result = waiter;
    showTop();
    // The waiter lives until its entry leaves the stack, so the await below
    // always ends, with a result or with none.
    const QVariant result = co_await qCoro(waiter.data(), &RouteResult::finished);
    co_return result;
}

void Navigator::pop(const QVariant& result) {
    discardPrepared();
    if (m_entries.size() <= 1) {
        qWarning().noquote()
            << QStringLiteral("[Navigator] pop ignored: %1 is the only page").arg(currentRoute());
        return;
    }
    removeEntry(m_entries.size() - 1, result);
    showTop();
}

void Navigator::replaceAll(const QString& route, const QVariant& argument) {
    if (m_prepared && m_prepared->route == route && m_prepared->page && !argument.isValid()) {
        m_entries.append(*std::exchange(m_prepared, std::nullopt));
    } else {
        discardPrepared();
        pushEntry(route, argument);
    }
    while (m_entries.size() > 1)
        removeEntry(m_entries.size() - 2, {});
    showTop();
}

void Navigator::prepareReplacement(const QString& route) {
    discardPrepared();
    pushEntry(route, {});
    // Off the stack once built: the page shown stays the top entry.
    m_prepared = m_entries.takeLast();
}

void Navigator::discardPrepared() {
    if (!m_prepared)
        return;
    m_entries.append(*std::exchange(m_prepared, std::nullopt));
    removeEntry(m_entries.size() - 1, {});
}

QString Navigator::currentRoute() const {
    return m_entries.isEmpty() ? QString() : m_entries.last().route;
}

QStringList Navigator::routeStack() const {
    QStringList routes;
    for (const Entry& entry : m_entries)
        routes.append(entry.route);
    return routes;
}

quint64 Navigator::currentEntryId() const {
    return m_entries.isEmpty() ? 0 : m_entries.last().id;
}
