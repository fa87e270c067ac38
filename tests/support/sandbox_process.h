#pragma once

// The reference server (tavo-plin-sandbox) as a child process of a test, on
// free loopback ports with a temporary database of its own.
#include <QByteArray>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct RawReply {
    int status = 0;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// One HTTP exchange with nothing of the application in between.
QCoro::Task<RawReply> rawRequest(QString url, QByteArray verb, QByteArray body, QByteArray authorization,
                                 QByteArray contentType = "application/json");

// Starts the server with `--api-key` set to a fresh key (in `key`) plus
// `extraArgs`, and waits until it is ready; stops it when destroyed. The
// database is a temporary file of its own unless `dbFile` names one (a
// restart on the file a previous server left).
class Sandbox {
public:
    explicit Sandbox(QStringList extraArgs, QString dbFile = {});
    ~Sandbox();
    bool started() const { return !apiUrl.isEmpty(); }
    // A call to the product API with the key, path after "/api".
    RawReply api(QByteArray verb, const QString& path, QByteArray body = {}) const;

    QByteArray key;
    QString apiUrl;
    QString activationUrl;
    QElapsedTimer startedAt;
    QString dbFile;
    QProcess& process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};
