#pragma once

#include <QDir>
#include <QString>

// Where tests leave pictures of the screens for a look by eye:
// <build>/screenshots/<name>.png (the temporary folder outside ctest).
inline QString screenshotPath(const QString& name) {
    const QString dir = QDir(qEnvironmentVariable("TAVO_BINARY_DIR", QDir::tempPath()))
                            .filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}
