#include "domain/refills/refill_csv_file.h"

#include "domain/refills/refill_history_rules.h"

#include <QSaveFile>

void writeRefillWeekCsv(const QString& path, const QList<OperatorSummary>& operators) {
    // Written aside and renamed at the end, so a full disk cannot leave half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw RefillCsvError(file.errorString());
    const QByteArray csv = refillWeekCsv(operators);
    if (file.write(csv) != csv.size() || !file.commit())
        throw RefillCsvError(file.errorString());
}
