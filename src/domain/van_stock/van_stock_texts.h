#pragma once

#include <QCoreApplication>
#include <QString>

// The van stock screen's, dialog's and picklist's own texts, in one
// catalogue context.
class VanStockTexts {
    Q_DECLARE_TR_FUNCTIONS(VanStockTexts)

public:
    static QString screenTitle();
    static QString dialogTitle();
    static QString dialogIntro();
    static QString noRoute();
    static QString stockConfigured();
    static QString keepPreviousStock();
    static QString noOperator();
    static QString noRouteFor(const QString& name);
    static QString createAttributionFirst();
    // "Route: {m} machines, {c} clients".
    static QString routeSummary(int machines, int clients);
    static QString readOnly();
    static QString copyPreviousWeek();
    static QString keepPreviousWeekStock();
    static QString keepPreviousNote();
    static QString ingredient();
    static QString quantity();
    static QString unit();
    static QString conversion();
    static QString total();
    static QString stockSaved();
    // "Cannot read the quantity of {item}: “{text}”. Nothing was saved."
    static QString unreadableQuantity(const QString& itemName, const QString& text);
    static QString visitedWarehouse();
    static QString skip();
    static QString confirm();

    // The picklist.
    static QString printPicklist();
    static QString printSelectedOperator();
    static QString printAllOperators();
    // Asked before a picklist while fields differ from the saved stock.
    static QString unsavedStockTitle();
    static QString unsavedStockMessage();
    static QString saveAndPrint();
    static QString saveSelectedOperatorPdf();
    static QString saveAllOperatorsPdf();
    static QString picklistTitle();
    // "Week {label} ({dates})".
    static QString picklistWeek(const QString& label, const QString& dates);
    static QString itemsToLoad(int count);
    static QString nothingToLoad();
    static QString savedTo(const QString& path);
    static QString pdfFilter();
    static QString pdfNotWritten(const QString& path);
};
