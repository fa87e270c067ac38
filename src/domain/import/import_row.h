#pragma once

#include "domain/import/unknown_values.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>

class ApiService;

// What an import does with one row of the file.
enum class ImportAction {
    create,
    // The row names a stored record by its identifier (client id, serial).
    updateById,
    // The row has no identifier but its name is that of one stored client.
    updateByName,
    // The stored record already holds what the row says: nothing is sent.
    skipIdentical,
    // At least one cell is invalid: nothing of the row is sent.
    invalid,
};

// An invalid cell: the column's heading as the file spells it, and why.
struct CellProblem {
    QString column;
    QString message;
    bool operator==(const CellProblem&) const = default;
};

// One request of an import, sent by itself. `what` names it for the result
// list ("Location "Hall""); `send` is called once, when its turn comes.
struct ImportWrite {
    QString what;
    std::function<QCoro::Task<>(ApiService&)> send;
};

// A row of the file as the preview shows it and the import sends it.
struct ImportRow {
    // As a spreadsheet numbers it (CsvRecord::rowNumber).
    int rowNumber = 0;
    ImportAction action = ImportAction::invalid;
    // The client's name or the machine's serial, as it will be stored.
    QString label;
    QList<CellProblem> problems;
    // In order: the record first, then what hangs on it (its locations).
    QList<ImportWrite> writes;
};

// The preview of a file: every row, and the columns the import ignores.
struct ImportPlan {
    // Empty when the file can be imported at all; otherwise why not.
    QString fileError;
    QStringList unknownColumns;
    // In the file's order, each once per column; answered or not.
    QList<UnknownValue> unknownValues;
    QList<ImportRow> rows;

    // The rows that send something (create or update).
    int sendingRows() const;
    int rowsWith(ImportAction action) const;
};

// Whether the action sends anything.
bool sendsWrites(ImportAction action);
