/*
 * Appends JSON text piece by piece to one buffer and works out the commas by itself. Values, keys
 * and opening brackets first pass through beforeValue, which consults m_empty, a stack with one
 * flag per open container, and m_afterKey. The caller keeps the structure valid: a key before each
 * value in an object, and for each begin its matching end.
 */
#include "domain/json/json_text_writer.h"

#include "domain/json/json_read.h"

#include <charconv>

void JsonTextWriter::beforeValue() {
    // The comma of a member was settled when its key was written, so the value after the colon
    // takes none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_empty.isEmpty()) {
        if (!m_empty.last())
            m_out.append(',');
        // In an object, key a clears the flag without a comma and key b then finds it cleared,
        // which gives {"a":1,"b":2}.
        m_empty.last() = false;
    }
}

void JsonTextWriter::beginObject() {
    beforeValue();
    m_out.append('{');
    m_empty.append(true);
}

void JsonTextWriter::endObject() {
    m_out.append('}');
    m_empty.removeLast();
}

void JsonTextWriter::beginArray() {
    beforeValue();
    m_out.append('[');
    m_empty.append(true);
}

void JsonTextWriter::endArray() {
    m_out.append(']');
    m_empty.removeLast();
}

void JsonTextWriter::key(QLatin1String name) {
    beforeValue();
    m_out.append('"');
    // The name is written as it stands, so it must need no escaping and be plain ASCII.
    m_out.append(name.data(), name.size());
    m_out.append("\":", 2);
    m_afterKey = true;
}

void JsonTextWriter::string(const QString& value) {
    beforeValue();
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = value.toUtf8();
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    m_out.append('"');
    // Copy runs of plain bytes at once; only quotes, backslashes and control
    // characters need escaping (UTF-8 above 0x7F is valid JSON as it is).
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Flushes the plain bytes before this one and restarts the run after it: for a"b, a goes
        // out here, then the escape, and b after the loop.
        m_out.append(data + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"':
            m_out.append("\\\"", 2);
            break;
        case '\\':
            m_out.append("\\\\", 2);
            break;
        case '\n':
            m_out.append("\\n", 2);
            break;
        case '\r':
            m_out.append("\\r", 2);
            break;
        case '\t':
            m_out.append("\\t", 2);
            break;
        case '\b':
            m_out.append("\\b", 2);
            break;
        case '\f':
            m_out.append("\\f", 2);
            break;
        default: {
            const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            m_out.append(escaped, 6);
        }
        }
    }
    m_out.append(data + runStart, size - runStart);
    m_out.append('"');
}

void JsonTextWriter::integer(qint64 value) {
    beforeValue();
    // The longest qint64 takes 20 characters with its sign, so to_chars cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonTextWriter::real(double value) {
    beforeValue();
    m_out.append(json::realText(value));
}

void JsonTextWriter::null() {
    beforeValue();
    m_out.append("null", 4);
}
