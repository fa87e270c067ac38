#pragma once

#include <QCoreApplication>
#include <QString>

// The home dashboard's texts, its badge tooltips being plural messages.
class HomeTexts {
    Q_DECLARE_TR_FUNCTIONS(HomeTexts)

public:
    static QString title();
    static QString loadingError();
    static QString clients();
    static QString machines();
    static QString routes();
    static QString quickActions();
    static QString newClient();
    static QString newMachine();
    static QString newRoute();
    static QString operators();
    static QString operatorsNote();
    static QString noOperators();

    static QString badgeClientsCritical(int count);
    static QString badgeClientsFriction(int count);
    static QString badgeClientsComfort(int count);
    static QString badgeMachinesUnassigned(int count);
    static QString badgeMachinesDuplicate(int count);
    static QString badgeMachinesTemporary(int count);
    static QString badgeMachinesWithoutLocation(int count);
    static QString badgeRoutesOrphaned(int count);
};

// The first character of an operator's name in upper case, "?" for an empty name.
QString operatorInitial(const QString& name);
