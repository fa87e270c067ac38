#include "shared/utils/owner_only_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

constexpr QFileDevice::Permissions kOwner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kGroupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                     QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                     QFileDevice::WriteOther | QFileDevice::ExeOther;

void dropGroupAndOthers(const QString& path) {
    // Only the mode's own bits: the "User" ones say what this process may do
    // (everything, for root) and would be written back as the owner's.
    const QFileDevice::Permissions now = QFile::permissions(path);
    if ((now & kGroupAndOthers) && !QFile::setPermissions(path, now & kOwner))
        qWarning().noquote() << "[Files] cannot make" << path << "readable by its owner only";
}

} // namespace

bool makeOwnerOnlyDirectory(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing; // outermost first
    for (QString at = absolute; !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (QFileInfo(at).path() == at)
            break;
    }
    for (const QString& folder : std::as_const(missing))
        if (!QDir().mkdir(folder, kOwner) && !QFileInfo(folder).isDir())
            return false;
    if (!QFileInfo(absolute).isDir())
        return false;
    dropGroupAndOthers(absolute);
    return true;
}

bool makeOwnerOnlyFile(const QString& path) {
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.close();
    if (!file.exists())
        return false;
    dropGroupAndOthers(path);
    return true;
}

void keepPreferencesOwnerOnly() {
#ifndef Q_OS_WIN // there the preferences are in the registry, under the user's own key
    // QSettings keeps a file's permissions when it rewrites it, so making it
    // before the first write is enough.
    const QFileInfo file(QSettings().fileName());
    if (!file.isAbsolute() || !makeOwnerOnlyDirectory(file.path()))
        return;
    makeOwnerOnlyFile(file.filePath());
#endif
}
