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
}
