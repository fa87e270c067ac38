/*
 * Builds the messages and labels of the CSV import, from faults of the whole file through row
 * actions to the dialog and the results. The functions are static and keep no state: callers such
 * as the machine planner decide which text applies and pass in the values. Each text goes through
 * tr(), which looks a translation up by the English source, so rewording a text here also detaches
 * its translations. A translation may move the %1, %2 markers but has to keep them.
 */
#include "domain/import/import_texts.h"

QString ImportTexts::notUtf8() {
    return tr("The file is not UTF-8 text: save it from the spreadsheet as \"CSV UTF-8\"");
}
QString ImportTexts::emptyFile() {
    return tr("The file is empty");
}
QString ImportTexts::missingColumn(const QString& heading) {
    return tr("The file has no \"%1\" column").arg(heading);
}
QString ImportTexts::unreadableFile(const QString& error) {
    return tr("Cannot read the file: %1").arg(error);
}

// Has no subject and starts in lower case, so it reads as the tail of another text, such as
// "Cannot read the file: larger than 64 MiB". The limit is written out here, so it has to change
// together with the check.
QString ImportTexts::tooLarge() {
    return tr("larger than 64 MiB");
}

QString ImportTexts::unterminatedQuote() {
    return tr("A quote is opened and never closed");
}
QString ImportTexts::extraCells() {
    return tr("More cells than headings");
}
QString ImportTexts::sameRecordAsRow(int row) {
    return tr("The same record as row %1").arg(row);
}
// "Above" counts on the choices for unknown values standing over the rows in the preview.
QString ImportTexts::unknownZone(const QString& text) {
    return tr("Unknown zone \"%1\": pick one above or leave it empty").arg(text);
}
QString ImportTexts::unknownVisit(const QString& text) {
    return tr("Unknown visit frequency \"%1\": pick one above or leave it empty").arg(text);
}
QString ImportTexts::unreadableCoordinate(const QString& text) {
    return tr("\"%1\" is not a coordinate").arg(text);
}
QString ImportTexts::duplicateLocation(const QString& description) {
    return tr("Location \"%1\" is given twice").arg(description);
}
QString ImportTexts::locationInBin(const QString& description) {
    return tr("Location \"%1\" is in the bin: restore it first").arg(description);
}
// Names no record: the machine planner uses it for a client and for a machine alike, and the
// column stored with the problem tells which.
QString ImportTexts::inBin() {
    return tr("In the bin: restore it first");
}
QString ImportTexts::ambiguousClientName() {
    return tr("Several clients have this name: give the Id");
}
QString ImportTexts::unknownClient(const QString& text) {
    return tr("Unknown client \"%1\"").arg(text);
}
QString ImportTexts::unknownType(const QString& text) {
    return tr("Unknown machine type \"%1\"").arg(text);
}
// The machine planner looks only through the live locations of the row's own client, so a location
// of another client, or a deleted one, ends here too.
QString ImportTexts::unknownLocation(const QString& text) {
    return tr("Unknown location \"%1\" at this client").arg(text);
}
QString ImportTexts::locationWithoutClient() {
    return tr("A location needs a client");
}
// `row` is where the serial came first: with "A1" on rows 2 and 5, row 5 gets "Serial "A1" is
// already on row 2".
QString ImportTexts::duplicateSerial(const QString& serial, int row) {
    return tr("Serial \"%1\" is already on row %2").arg(serial).arg(row);
}

// Both values go into one arg() call, so a "%1" or "%2" inside the heading is not taken for a
// marker.
QString ImportTexts::cellProblem(const QString& heading, const QString& message) {
    return tr("%1: %2").arg(heading, message);
}

QString ImportTexts::actionCreate() {
    return tr("Create");
}
// For machines the serial is the identifier, so a match by serial is an update by id.
QString ImportTexts::actionUpdateById() {
    return tr("Update (by id)");
}
QString ImportTexts::actionUpdateByName() {
    return tr("Update (by name)");
}
QString ImportTexts::actionSkip() {
    return tr("Skip: identical");
}
QString ImportTexts::actionInvalid() {
    return tr("Invalid");
}

QString ImportTexts::clientWrite(const QString& name) {
    return tr("Client \"%1\"").arg(name);
}
QString ImportTexts::locationWrite(const QString& description) {
    return tr("Location \"%1\"").arg(description);
}
QString ImportTexts::machineWrite(const QString& serial) {
    return tr("Machine \"%1\"").arg(serial);
}

QString ImportTexts::importAction() {
    return tr("Import CSV…");
}
QString ImportTexts::dialogTitle() {
    return tr("Import CSV");
}
QString ImportTexts::fileFilter() {
    return tr("CSV files (*.csv *.txt)");
}
// Has one number for updates, though ImportAction tells two kinds apart. Each arg() fills the
// lowest marker left, so the calls follow the marker order: (3, 1, 5, 2) reads "To create: 3 · to
// update: 1 · identical: 5 · invalid: 2".
QString ImportTexts::planSummary(int create, int update, int skip, int invalid) {
    return tr("To create: %1 · to update: %2 · identical: %3 · invalid: %4")
        .arg(create)
        .arg(update)
        .arg(skip)
        .arg(invalid);
}
QString ImportTexts::ignoredColumns(const QString& headings) {
    return tr("Ignored columns: %1").arg(headings);
}
QString ImportTexts::unknownValuesHeading() {
    return tr("Unknown values");
}
QString ImportTexts::unknownZoneLabel(const QString& text) {
    return tr("Zone \"%1\":").arg(text);
}
QString ImportTexts::unknownVisitLabel(const QString& text) {
    return tr("Visit frequency \"%1\":").arg(text);
}
// Stands for no answer yet, which leaves the rows invalid; leaveEmpty is an answer.
QString ImportTexts::notChosen() {
    return tr("Choose…");
}
QString ImportTexts::leaveEmpty() {
    return tr("Leave empty");
}
QString ImportTexts::importButton() {
    return tr("Import");
}
QString ImportTexts::closeButton() {
    return tr("Close");
}
QString ImportTexts::progress(int done, int total) {
    return tr("Rows: %1 / %2").arg(done).arg(total);
}
QString ImportTexts::rowHeading() {
    return tr("Row");
}
QString ImportTexts::actionHeading() {
    return tr("Action");
}
QString ImportTexts::recordHeading() {
    return tr("Record");
}
QString ImportTexts::problemsHeading() {
    return tr("Invalid cells");
}
QString ImportTexts::outcomeHeading() {
    return tr("Outcome");
}
QString ImportTexts::previewTableName() {
    return tr("Rows of the file");
}
QString ImportTexts::resultTableName() {
    return tr("Result per row");
}

QString ImportTexts::written() {
    return tr("Written");
}
QString ImportTexts::failed(const QString& answer) {
    return tr("Failed: %1").arg(answer);
}
QString ImportTexts::notSent() {
    return tr("Not sent");
}
// A row can hold several writes, so some can succeed and others not. `missing` is inserted as
// given.
QString ImportTexts::partlyWritten(const QString& missing) {
    return tr("Partly written, missing: %1").arg(missing);
}
QString ImportTexts::resultSummary(int written, int failed, int notSent) {
    return tr("Written: %1 · failed: %2 · not sent: %3").arg(written).arg(failed).arg(notSent);
}
// Says that the write already sent was allowed to finish, so cancelling must not break it off.
QString ImportTexts::cancelledSummary(int written, int notSent) {
    return tr("Cancelled after the write in flight. Written: %1 · not sent: %2").arg(written).arg(notSent);
}
QString ImportTexts::stoppedUnreachable() {
    return tr("The server cannot be reached: the rows after it were not sent");
}
