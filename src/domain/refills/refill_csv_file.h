#pragma once

#include "domain/refills/refill_summary.h"

#include <QList>
#include <QString>
#include <stdexcept>

// Writes the operators' week (refillWeekCsv) to `path`, replacing the file.
// Throws RefillCsvError with the system's reason when it cannot be written;
// a failed write leaves no partial file behind.
void writeRefillWeekCsv(const QString& path, const QList<OperatorSummary>& operators);

class RefillCsvError : public std::runtime_error {
public:
    explicit RefillCsvError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
