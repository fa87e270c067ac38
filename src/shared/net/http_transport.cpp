#include "shared/net/http_transport.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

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

// Static and by value: nothing here refers to the transport that started it.
QCoro::Task<HttpReply> perform(std::shared_ptr<QNetworkAccessManager> manager,
                               std::chrono::milliseconds timeout, bool closeConnection, HttpRequest request) {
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
    co_await qCoro(reply).waitForFinished();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection lost after the status line still leaves a status: the
    // body is then cut short, and the failure is the network's.
    const bool networkFailure = reply->error() > QNetworkReply::NoError && reply->error() < 100;
    if (!status.isValid() || networkFailure) {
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
    return perform(m_manager, m_timeout, m_connections == Connections::onePerRequest, std::move(request));
}
