#pragma once

#include "store.h"

#include <QHash>

// The counts a client record carries, over its machines not in the bin.
struct MachineCounts {
    int total = 0;
    int critical = 0; // temporary ("uid:") or duplicate-marked serial
    int friction = 0; // no location
};
QHash<QString, MachineCounts> machineCountsByClient(const QList<Record>& machines);

// A temporary serial starts with "uid:"; any other ":" is a duplicate marker.
bool hasSerialIssue(const QString& serial);

// The serial itself when free, else the first free "{serial}:{n}", n from 1.
QString uniqueSerial(const Store& store, const QString& serial);
