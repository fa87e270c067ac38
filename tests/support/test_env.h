#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

// Isolates a test from the user's files: test-mode standard paths and a
// preferences scope of its own, emptied at start.
inline void isolateTestEnvironment(const char* testName) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("TavoPlinTests"));
    QCoreApplication::setApplicationName(QString::fromLatin1(testName));
    QSettings().clear();
    // Map tiles from a closed loopback port: a test never reaches the public tile server.
    if (!qEnvironmentVariableIsSet("TAVO_TILE_URL"))
        qputenv("TAVO_TILE_URL", "http://127.0.0.1:9/{z}/{x}/{y}.png");
}
