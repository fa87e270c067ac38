/*
 * Checks the CSV export from cells to disk: the exact bytes built from a header and rows, the
 * writing of those bytes to a file, and the save request handed to the host. The byte cases form a
 * table whose expected texts leave out the UTF-8 byte-order mark, which the comparison puts in
 * front. The dialog test relies on shared scripted answers, so they are queued before the host
 * asks and cleared at the end.
 */
#include "quiet_host.h"
#include "run_task.h"
#include "scripted_questions.h"
#include "domain/export/csv_document.h"
#include "ui/widgets/csv_export.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCsvExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void document_data() {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QByteArray>("expected");
        const QStringList nameCity{QStringLiteral("Name"), QStringLiteral("City")};
        QTest::newRow("plain and accents")
            << nameCity << QList<QStringList>{{QStringLiteral("Café Rémi"), QStringLiteral("Nîmes")}}
            << QByteArray("Name,City\r\nCaf\xC3\xA9 R\xC3\xA9mi,N\xC3\xAEmes\r\n");
        // A quote in the text is doubled and its field quoted, so the first cell ends in three
        // quotes: two for the one after Bar, one closing the field. The line break in the second
        // cell stays a bare LF although rows end in CRLF.
        QTest::newRow("comma, quote and line break quoted")
            << nameCity << QList<QStringList>{{QStringLiteral("Dupont, \"Le Bar\""), QStringLiteral("a\nb")}}
            << QByteArray("Name,City\r\n\"Dupont, \"\"Le Bar\"\"\",\"a\nb\"\r\n");
        // The header sets the width: one cell under two headings still gets its comma.
        QTest::newRow("short row padded, empty fields kept")
            << nameCity << QList<QStringList>{{QStringLiteral("Solo")}, {QString(), QStringLiteral("x")}}
            << QByteArray("Name,City\r\nSolo,\r\n,x\r\n");
        QTest::newRow("no rows") << nameCity << QList<QStringList>{} << QByteArray("Name,City\r\n");
        // A spreadsheet runs a cell starting with = + - @ as a formula: such
        // cells are written as text, numbers and phone numbers left as they are
        // (a sign then digits only: "-2+3…" is computed, so it is no number).
        QTest::newRow("formulas neutralised")
            << nameCity
            << QList<QStringList>{{QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("@SUM(A1)")},
                                  {QStringLiteral("+cmd"), QStringLiteral("-2+3+cmd|' /C calc'!A0")},
                                  {QStringLiteral("-Bar"), QStringLiteral("\tTab")}}
            << QByteArray("Name,City\r\n\"'=HYPERLINK(\"\"x\"\")\",'@SUM(A1)\r\n'+cmd,'-2+3+cmd|' /C "
                          "calc'!A0\r\n'-Bar,'\tTab\r\n");
        // -12,5 is quoted for its comma alone, with no apostrophe. Signs with nothing after them
        // are kept too, and an = inside a cell does not make it a formula.
        QTest::newRow("numbers and phones kept")
            << nameCity
            << QList<QStringList>{{QStringLiteral("+33 6 12 34 56 78"), QStringLiteral("-12,5")},
                                  {QStringLiteral("-"), QStringLiteral("a=b")},
                                  {QStringLiteral("--"), QStringLiteral("+")}}
            << QByteArray("Name,City\r\n+33 6 12 34 56 78,\"-12,5\"\r\n-,a=b\r\n--,+\r\n");
    }
    void document() {
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QByteArray, expected);
        QCOMPARE(csvDocument(header, rows), QByteArray("\xEF\xBB\xBF") + expected);
    }

    void writeReplacesWholeFileAndReportsFailure() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clients.csv"));
        QVERIFY(writeCsvFile(path, QByteArray(1000, 'a')).isEmpty());
        // Shorter than the first content on purpose: writing over it without truncating would
        // leave 995 old bytes behind.
        QVERIFY(writeCsvFile(path, "short").isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("short"));

        // The folder does not exist, so the write fails. The returned text is the error, and an
        // empty one means success.
        const QString error = writeCsvFile(dir.filePath(QStringLiteral("missing/clients.csv")), "x");
        QVERIFY(!error.isEmpty());
    }

    // The host hands the file choice to its questions: scripted here, each
    // answer used once, what was offered recorded.
    void fileChoiceGoesThroughTheHost() {
        QuietHost host;
        scriptedQuestions().chooseNext(QStringLiteral("/tmp/x.csv"));
        // An empty path plays the user who cancels; the host must hand it back as empty.
        scriptedQuestions().chooseNext(QString());
        QCOMPARE(runTask(host.chooseFileToSave(nullptr, csvSaveRequest(QStringLiteral("a.csv")))),
                 QStringLiteral("/tmp/x.csv"));
        const SaveFileRequest offered = scriptedQuestions().lastFileRequest();
        QVERIFY(offered.suggestedPath.endsWith(QStringLiteral("/a.csv")));
        QCOMPARE(offered.defaultSuffix, QStringLiteral("csv"));
        QVERIFY(runTask(host.chooseFileToSave(nullptr, csvSaveRequest(QStringLiteral("a.csv")))).isEmpty());
        scriptedQuestions().clear();
    }
};

QTEST_MAIN(TestCsvExport)
#include "test_csv_export.moc"
