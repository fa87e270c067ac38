#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the CSV import: the file's problems, the preview and the result.
class ImportTexts {
    Q_DECLARE_TR_FUNCTIONS(ImportTexts)

public:
    // The file as a whole.
    static QString notUtf8();
    static QString emptyFile();
    static QString missingColumn(const QString& heading);
    static QString unreadableFile(const QString& error);
    static QString tooLarge();

    // A row or a cell.
    static QString unterminatedQuote();
    static QString extraCells();
    static QString sameRecordAsRow(int row);
    static QString unknownZone(const QString& text);
    static QString unknownVisit(const QString& text);
    static QString unreadableCoordinate(const QString& text);
    static QString duplicateLocation(const QString& description);
    static QString locationInBin(const QString& description);
    static QString inBin();
    static QString ambiguousClientName();
    static QString unknownClient(const QString& text);
    static QString unknownType(const QString& text);
    static QString unknownLocation(const QString& text);
    static QString locationWithoutClient();
    static QString duplicateSerial(const QString& serial, int row);
    // "{heading}: {why}", as the preview names an invalid cell.
    static QString cellProblem(const QString& heading, const QString& message);

    // The row's action.
    static QString actionCreate();
    static QString actionUpdateById();
    static QString actionUpdateByName();
    static QString actionSkip();
    static QString actionInvalid();

    // One write, in the result list.
    static QString clientWrite(const QString& name);
    static QString locationWrite(const QString& description);
    static QString machineWrite(const QString& serial);

    // The dialog.
    static QString importAction();
    static QString dialogTitle();
    static QString fileFilter();
    static QString planSummary(int create, int update, int skip, int invalid);
    static QString ignoredColumns(const QString& headings);
    // The answers for the zones and visit frequencies no record has.
    static QString unknownValuesHeading();
    static QString unknownZoneLabel(const QString& text);
    static QString unknownVisitLabel(const QString& text);
    static QString notChosen();
    static QString leaveEmpty();
    static QString importButton();
    static QString closeButton();
    static QString progress(int done, int total);
    static QString rowHeading();
    static QString actionHeading();
    static QString recordHeading();
    static QString problemsHeading();
    static QString outcomeHeading();
    static QString previewTableName();
    static QString resultTableName();

    // The outcome of a row.
    static QString written();
    static QString failed(const QString& answer);
    static QString notSent();
    static QString partlyWritten(const QString& missing);
    static QString resultSummary(int written, int failed, int notSent);
    static QString cancelledSummary(int written, int notSent);
    static QString stoppedUnreachable();
};
