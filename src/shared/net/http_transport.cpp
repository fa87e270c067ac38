#include "shared/net/http_transport.h"

#include "shared/utils/abort_set.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>
#include <coroutine>

namespace {
// A request's own frame may hold the last reference while its reply is
// still emitting finished(): the manager (and that reply, its child) must
// then go once the signal has returned, never during it.
void releaseManager(QNetworkAccessManager* manager) {
    if (manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly).isEmpty())
        delete manager;
    else
        manager->deleteLater();
}

std::shared_ptr<QNetworkAccessManager> makeManager() {
    std::shared_ptr<QNetworkAccessManager> manager(new QNetworkAccessManager, releaseManager);
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Every reply goes once its finished() has been handled.
    manager->setAutoDeleteReplies(true);
    return manager;
}

std::chrono::milliseconds configuredTimeout(const QString& key, std::chrono::milliseconds fallback) {
    bool ok = false;
    const qint64 value = QSettings().value(key).toLongLong(&ok);
    return ok && value > 0 ? std::chrono::milliseconds(value) : fallback;
}

// Waits for the reply's finished(), then resumes the request on behalf of
// the owner it was sent for: its set is the ambient one meanwhile, so a
// request that the continuation sends at once (a second, sequential one)
// belongs to the same owner, and none other's set is touched.
class ReplyFinished {
public:
    ReplyFinished(QNetworkReply* reply, std::shared_ptr<AbortSet> owner)
        : m_reply(reply), m_owner(std::move(owner)) {}
    bool await_ready() const { return m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        QObject::connect(
            m_reply, &QNetworkReply::finished, m_reply,
            [waiting, owner = m_owner] {
                const AbortSet::Ambient ambient(owner);
                waiting.resume();
            },
            Qt::SingleShotConnection);
    }
    void await_resume() const {}

private:
    QNetworkReply* m_reply;
    std::shared_ptr<AbortSet> m_owner;
};

// Static and by value: nothing here refers to the transport that started it.
// `owner` is the abort set the request was sent under, if any.
QCoro::Task<HttpReply> perform(std::shared_ptr<QNetworkAccessManager> manager,
                               std::chrono::milliseconds timeout, bool closeConnection, HttpRequest request,
                               std::shared_ptr<AbortSet> owner) {
    QNetworkRequest wire(request.url);
    // A redirect is the server's answer, not a reason to send the request
    // (with its headers) somewhere else.
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setTransferTimeout(int(timeout.count()));
    for (const auto& [name, value] : request.headers)
        wire.setRawHeader(name, value);
    if (closeConnection)
        wire.setRawHeader("Connection", "close");

    QNetworkReply* reply = nullptr;
    if (!request.body && (request.verb == "GET" || request.verb == "HEAD"))
        reply = manager->sendCustomRequest(wire, request.verb);
    else
        reply = manager->sendCustomRequest(wire, request.verb, request.body.value_or(QByteArray()));
    {
        AbortSet::Entry enlisted;
        // Only reads end with their owner: a write the user asked for goes
        // on when its screen closes meanwhile, so that nothing typed is lost
        // half-way (the server may already be storing it).
        const bool read = request.verb == "GET" || request.verb == "HEAD";
        if (owner && read)
            enlisted = owner->enlist([reply = QPointer<QNetworkReply>(reply)] {
                if (reply)
                    reply->abort();
            });
        co_await ReplyFinished(reply, owner);
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection lost after the status line still leaves a status: the
    // body is then cut short, and the failure is the network's.
    const bool networkFailure = reply->error() > QNetworkReply::NoError && reply->error() < 100;
    if (!status.isValid() || networkFailure) {
        // Our own abort: the owner went, the server did nothing wrong.
        if (owner && owner->isCancelled() && reply->error() == QNetworkReply::OperationCanceledError)
            throw TransportError::abandoned(request.url.host());
        QString detail = reply->errorString();
        if (reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::TimeoutError)
            detail = QStringLiteral("no reply from %1 within %2 ms").arg(request.url.host()).arg(timeout.count());
        throw TransportError(reply->error(), detail, request.url.host());
    }
    co_return HttpReply{status.toInt(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                        reply->readAll()};
}
} // namespace

HttpTransport::HttpTransport(const QString& timeoutSetting, std::chrono::milliseconds defaultTimeout,
                             Connections connections)
    : m_manager(makeManager()), m_timeout(configuredTimeout(timeoutSetting, defaultTimeout)),
      m_connections(connections) {}

QCoro::Task<HttpReply> HttpTransport::send(HttpRequest request) const {
    return perform(m_manager, m_timeout, m_connections == Connections::onePerRequest, std::move(request),
                   AbortSet::ambient());
}
