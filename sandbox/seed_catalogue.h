#pragma once

#include "store.h"

#include <QStringList>

// The catalogue, zones, visit frequencies and operators shared by both data sets.
struct CatalogueIds {
    QStringList zones;
    QStringList visits;
    QStringList machineTypes;
    QStringList items;
    QStringList operators;
};

struct Place {
    QString zone;
    QString town;
    double latitude;
    double longitude;
};

CatalogueIds seedCatalogue(Store& store, const QList<Place>& places, const QStringList& operatorNames);
// Zones and their towns around Port-Louis, the demo company's city.
QList<Place> demoPlaces();
QStringList demoOperatorNames();
