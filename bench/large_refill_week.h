#pragma once

// A week of refill visits as big as one of the large data set: 40 operators,
// five days, five clients a day, two machines each, one to three items a
// machine. Made up, so the benchmarks that read it say "synthetic".
#include "domain/refills/refill_summary.h"
#include "shared/utils/iso_week.h"

#include <QDate>
#include <QStringList>

namespace large_refills {
constexpr int kOperators = 40;
constexpr int kDays = 5;
constexpr int kClientsPerDay = 5;
constexpr int kMachinesPerClient = 2;
} // namespace large_refills

inline DailySummaryResponse largeWeek(int year, int number) {
    const QStringList items{QStringLiteral("Caf\u00e9 en grains"), QStringLiteral("Sucre"),
                            QStringLiteral("Gobelets 20 cl"), QStringLiteral("Lait en poudre")};
    DailySummaryResponse week;
    week.year = year;
    week.weekNumber = number;
    const QDate monday = IsoWeek{year, number}.monday();
    week.weekStartDate = monday.toString(Qt::ISODate);
    for (int o = 0; o < large_refills::kOperators; ++o) {
        OperatorSummary op{QStringLiteral("op-%1").arg(o), QStringLiteral("Op\u00e9rateur %1").arg(o), {}};
        for (int d = 0; d < large_refills::kDays; ++d) {
            const QString date = monday.addDays(d).toString(Qt::ISODate);
            DaySummary day{date, d, large_refills::kClientsPerDay * large_refills::kMachinesPerClient, 0, QList<ClientVisits>{}};
            for (int c = 0; c < large_refills::kClientsPerDay; ++c) {
                ClientVisits client{QStringLiteral("client-%1-%2").arg(o).arg(c),
                                    QStringLiteral("Client %1 \"%2\"").arg(o).arg(c),
                                    QStringLiteral("%1 avenue de la R\u00e9publique, Port-Louis").arg(c + 1),
                                    3,
                                    {}};
                for (int m = 0; m < large_refills::kMachinesPerClient; ++m) {
                    MachineVisit visit{
                        QStringLiteral("rv-%1-%2-%3-%4").arg(o).arg(d).arg(c).arg(m),
                        QStringLiteral("SN%1%2%3").arg(o).arg(c).arg(m),
                        QStringLiteral("Espresso 2000"),
                        QStringLiteral("Hall d'entr\u00e9e"),
                        QStringLiteral("%1T08:%2:00").arg(date).arg(10 + c * 9 + m, 2, 10, QLatin1Char('0')),
                        {}};
                    // One to three items, as the large set draws them.
                    for (int i = 0; i < 1 + (o + d + c + m) % 3; ++i)
                        visit.items.append(
                            {items[(c + i) % items.size()], 250.0 * (i + 1), QStringLiteral("g")});
                    client.visits.append(visit);
                    ++day.visitedMachines;
                }
                day.clients->append(client);
            }
            op.days.append(day);
        }
        week.operators.append(op);
    }
    return week;
}

