// The application's own files are kept to their owner: made 0600 / 0700,
// and earlier ones lose what group and others could do with them.
#include "shared/utils/owner_only_files.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QFile::permissions also reports what the current user may do, as separate flags. Masking with
// these nine bits leaves the plain owner, group and other modes, so the results can be compared
// exactly.
constexpr auto kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                           QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                           QFile::ExeOther;
constexpr auto kFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kFile = QFile::ReadOwner | QFile::WriteOwner;
// Reading and entering for group and others, 0055; combined with kFolder it gives 0755.
constexpr auto kOpen = QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

QFile::Permissions mode(const QString& path) {
    return QFile::permissions(path) & kModeBits;
}

} // namespace

// Lets permissions be used as a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(QFile::Permissions)

class TestOwnerOnlyFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Has to come first: the last test deletes and rewrites the file that QSettings names.
    void initTestCase() { isolateTestEnvironment("test_owner_only_files"); }
    void folders_data();
    void folders();
    void files_data();
    void files();
    void preferencesStayTheOwnersWhenRewritten();
};

void TestOwnerOnlyFiles::folders_data() {
    QTest::addColumn<QString>("existing"); // made beforehand, relative to the temporary folder; empty: none
    QTest::addColumn<QFile::Permissions>("before");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QFile::Permissions>("after"); // of `asked` and of every folder it needed

    QTest::newRow("missing, with missing parents") << QString() << QFile::Permissions() << "a/b/c" << kFolder;
    QTest::newRow("existing, open to all") << "a" << (kFolder | kOpen) << "a" << kFolder;
    // 0555 becomes 0500. Only the group and other bits are removed; the owner's missing write
    // permission is not added.
    QTest::newRow("existing, read-only stays so")
        << "a" << (QFile::ReadOwner | QFile::ExeOwner | kOpen) << "a" << (QFile::ReadOwner | QFile::ExeOwner);
}

void TestOwnerOnlyFiles::folders() {
    QFETCH(QString, existing);
    QFETCH(QFile::Permissions, before);
    QFETCH(QString, asked);
    QFETCH(QFile::Permissions, after);
    QTemporaryDir dir;
    if (!existing.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkpath(existing));
        QVERIFY(QFile::setPermissions(dir.filePath(existing), before));
    }
    QVERIFY(makeOwnerOnlyDirectory(dir.filePath(asked)));
    // Walks up from the asked folder: "a/b/c", "a/b", "a". The path of "a" is ".", which ends the
    // loop before the temporary folder itself is checked.
    for (QString folder = asked; !folder.isEmpty() && folder != QLatin1String(".");
         folder = QFileInfo(folder).path())
        QCOMPARE(mode(dir.filePath(folder)), after);
    QVERIFY(QFile::setPermissions(dir.filePath(asked), kFolder)); // lets the temporary folder go
}

void TestOwnerOnlyFiles::files_data() {
    QTest::addColumn<QByteArray>("content"); // of the file beforehand; null: none
    QTest::addColumn<QFile::Permissions>("before");

    // A null array means no file is made beforehand, which isNull() tells apart from a file that
    // exists but is empty.
    QTest::newRow("missing") << QByteArray() << QFile::Permissions();
    QTest::newRow("existing, readable by all")
        << QByteArray("kept") << (kFile | QFile::ReadGroup | QFile::ReadOther);
    QTest::newRow("existing, writable by the group") << QByteArray("kept") << (kFile | QFile::WriteGroup);
}

void TestOwnerOnlyFiles::files() {
    QFETCH(QByteArray, content);
    QFETCH(QFile::Permissions, before);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QVERIFY(QFile::setPermissions(path, before));
    }
    QVERIFY(makeOwnerOnlyFile(path));
    // Whether the file was new, 0644 or 0620 before, it ends at 0600.
    QCOMPARE(mode(path), kFile);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An existing file keeps its content, so tightening the mode must not truncate it; a missing
    // file is created empty.
    QCOMPARE(file.readAll(), content.isNull() ? QByteArray("") : content);

    // A file whose folder does not exist makes the call return false.
    QVERIFY(!makeOwnerOnlyFile(dir.filePath(QStringLiteral("missing/file"))));
}

void TestOwnerOnlyFiles::preferencesStayTheOwnersWhenRewritten() {
    const QString path = QSettings().fileName();
    // Starting without the file shows that the call creates it, and that its folder is restricted
    // as well.
    QFile::remove(path);
    keepPreferencesOwnerOnly();
    QCOMPARE(mode(path), kFile);
    QCOMPARE(mode(QFileInfo(path).path()), kFolder);

    // QSettings writes a new file and renames it over the old one.
    QSettings settings;
    // sync() forces the write now. The replacement file must come out as 0600 too, without a
    // second call to keepPreferencesOwnerOnly().
    settings.setValue(QStringLiteral("probe/value"), 42);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(mode(path), kFile);
    QCOMPARE(QSettings().value(QStringLiteral("probe/value")).toInt(), 42);
}

QTEST_GUILESS_MAIN(TestOwnerOnlyFiles)
#include "test_owner_only_files.moc"
