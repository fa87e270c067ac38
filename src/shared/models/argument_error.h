#pragma once

#include <QString>
#include <stdexcept>

// A value refused at construction. The message is kept as a QString too,
// because std::exception::what() loses nothing but callers want Qt text.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const QString& message)
        : std::invalid_argument(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
