#pragma once

#include <QCoreApplication>
#include <QString>

// The bin screen's own texts, shared by its controller, models and views.
class BinTexts {
    Q_DECLARE_TR_FUNCTIONS(BinTexts)

public:
    static QString title();
    static QString banner();
    static QString binIsEmpty();
    // "Deleted on {date}"
    static QString deletedOn(const QString& date);
    static QString alsoDeleted();
    static QString restore();
    static QString deletePermanently();
    static QString restoreTitle();
    // "Restore \"{name}\"?"
    static QString confirmRestoreMessage(const QString& name);
    static QString purgeTitle();
    static QString itemRestored();
    static QString itemPermanentlyDeleted();
    // The label of a kind in the kind list ("Zones", "Visit freq." …); the
    // key itself for an unknown kind.
    static QString kindLabel(const QString& kindKey);
};
