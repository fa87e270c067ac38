/*
 * Turns KEY=value text into a lookup table and holds one such table for the whole process.
 * loadPackaged reads a file and hands its text to parse, but neither touches the shared table:
 * that takes a call to setCurrent. Until then current() is empty and lookups yield their
 * fallbacks.
 */
#include "domain/app/environment.h"

#include <QFile>
#include <stdexcept>

namespace {
Environment g_current;
}

Environment Environment::parse(const QString& text) {
    QHash<QString, QString> values;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Zero is skipped as well as -1, because a line such as "=x" has no key.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size check keeps a lone quote from counting as both ends of a pair.
        if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))) &&
            value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        // A repeated key keeps its last value.
        values.insert(line.left(eq).trimmed(), value);
    }
    return Environment(std::move(values));
}

Environment Environment::loadPackaged(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.exists())
        throw std::runtime_error("File not found: " + resourcePath.toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + resourcePath.toStdString() + ": " +
                                 file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        throw std::runtime_error("Empty file: " + resourcePath.toStdString());
    return parse(QString::fromUtf8(bytes));
}

const Environment& Environment::current() { return g_current; }

void Environment::setCurrent(Environment env) { g_current = std::move(env); }
