#pragma once

#include "domain/clients/client.h"

#include <QListView>

template <typename T> class RecordTableModel;

// The clients of a zone, one row each: initial in a light-blue circle, name,
// address on one line, and a green pill with the machine count.
class ZoneClientList : public QListView {
    Q_OBJECT
public:
    explicit ZoneClientList(QWidget* parent = nullptr);
    void setClients(const QList<Client>& clients);
    int count() const;

private:
    RecordTableModel<Client>* m_model;
};
