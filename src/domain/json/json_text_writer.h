#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>

// Streams compact JSON text with the members in the order they are written and
// reals always written as reals (5.0, never 5). A stored week runs to megabytes
// for a large company, so nothing is built twice: no QJsonObject, no copies.
class JsonTextWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Names the next member of the open object.
    void key(QLatin1String name);

    void string(const QString& value);
    void integer(qint64 value);
    // As json::realText: ".0" on whole numbers, null when not finite.
    void real(double value);
    void null();

    QByteArray take() { return std::move(m_out); }

private:
    void beforeValue();

    QByteArray m_out;
    // One entry per open container: whether it still has no element.
    QList<bool> m_empty;
    bool m_afterKey = false;
};
