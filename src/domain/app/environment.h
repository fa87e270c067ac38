#pragma once

#include <QHash>
#include <QString>

// The packaged ".env.prod": KEY=value lines read once at start.
class Environment {
public:
    // Default used by ApiService when TAVO_PLIN_API_URL is absent.
    static constexpr const char* defaultApiUrl = "http://localhost:7003/api";
    // Default used by the pairing controller when TKS_BASE_URL is absent.
    static constexpr const char* defaultPairingUrl = "http://127.0.0.1:7001";

    Environment() = default;
    explicit Environment(QHash<QString, QString> values) : m_values(std::move(values)) {}

    // Parses KEY=value lines; blank lines and lines starting with '#' are skipped.
    static Environment parse(const QString& text);
    // Reads the packaged resource; throws std::runtime_error when it is
    // missing or empty.
    static Environment loadPackaged(const QString& resourcePath = QStringLiteral(":/.env.prod"));

    // The process-wide environment, set once by the start sequence.
    static const Environment& current();
    static void setCurrent(Environment env);

    QString value(const QString& key, const QString& fallback) const { return m_values.value(key, fallback); }
    bool contains(const QString& key) const { return m_values.contains(key); }

    QString apiUrl() const { return value(QStringLiteral("TAVO_PLIN_API_URL"), QLatin1String(defaultApiUrl)); }
    QString pairingUrl() const { return value(QStringLiteral("TKS_BASE_URL"), QLatin1String(defaultPairingUrl)); }

private:
    QHash<QString, QString> m_values;
};
