/*
 * Runs the reference server as a child process and exchanges plain HTTP with it. The constructor
 * picks a key and a database, starts the process and reads the two addresses from its standard
 * output. `api` builds its URLs on the first address and blocks on `rawRequest` through `runTask`.
 * An empty `apiUrl` marks a failed start, so `started()` has to hold before `api` is of use.
 */
#include "sandbox_process.h"

#include "run_task.h"

#include <QCoroNetworkReply>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUuid>

QCoro::Task<RawReply> rawRequest(QString url, QByteArray verb, QByteArray body, QByteArray authorization,
                                 QByteArray contentType) {
    // Lives in the coroutine frame and so outlasts the wait. It owns the reply, whose body must be
    // read before the frame ends.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl::fromEncoded(url.toUtf8()));
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
    co_await reply;
    // With no HTTP response the attribute is invalid and the status becomes 0.
    RawReply out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    co_return out;
}

Sandbox::Sandbox(QStringList extraArgs, QString dbFile) : dbFile(std::move(dbFile)) {
    key = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    if (this->dbFile.isEmpty())
        this->dbFile = m_dir.filePath(QStringLiteral("sandbox.db"));
    QStringList args{QStringLiteral("--db"),
                     this->dbFile,
                     QStringLiteral("--port"),
                     QStringLiteral("0"),
                     QStringLiteral("--activation-port"),
                     QStringLiteral("0"),
                     QStringLiteral("--api-key"),
                     QString::fromUtf8(key)};
    args += extraArgs;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    startedAt.start();
    m_process.start(qEnvironmentVariable("TAVO_BINARY_DIR") + QStringLiteral("/sandbox/tavo-plin-sandbox"),
                    args);
    QByteArray out;
    // The 60 seconds count for each wait, not for the whole start; output may arrive in pieces, so
    // it is gathered before the search.
    while (!out.contains("ready in") && m_process.waitForReadyRead(60000))
        out += m_process.readAllStandardOutput();
    const QString text = QString::fromUtf8(out);
    apiUrl = QRegularExpression(QStringLiteral("product API: (\\S+)")).match(text).captured(1);
    activationUrl = QRegularExpression(QStringLiteral("activation server: (\\S+)")).match(text).captured(1);
    if (apiUrl.isEmpty())
        qWarning().noquote() << "sandbox did not start:" << out << m_process.readAllStandardError();
}

Sandbox::~Sandbox() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(20000))
        m_process.kill();
}

RawReply Sandbox::api(QByteArray verb, const QString& path, QByteArray body) const {
    return runTask(rawRequest(apiUrl + path, verb, body, "Bearer " + key));
}
