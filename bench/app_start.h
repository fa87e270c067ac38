#pragma once

// The product's own start, paired with a running server, for the programs
// here that drive the whole application (the soak, the start benchmark):
// an environment file naming the server, the key in the store before the
// start runs, then the start sequence, awaited for up to a minute.
#include "shared/utils/secure_store.h"
#include "ui/app/start_sequence.h"
#include "ui/app/tavo_plin_app.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

// The window on its first route, not yet shown; null (the reason on
// stderr) when the start failed or took over a minute.
inline std::unique_ptr<TavoPlinApp> startPairedApplication(const QString& apiUrl, const QString& key,
                                                           SecureStore store) {
    QTemporaryDir dir;
    const QString envPath = dir.filePath(QStringLiteral("env"));
    QFile env(envPath);
    if (!env.open(QIODevice::WriteOnly))
        return nullptr;
    env.write(QStringLiteral("TAVO_PLIN_API_URL=%1\n").arg(apiUrl).toUtf8());
    env.close();

    StartOptions options;
    options.envResource = envPath;
    options.store = std::move(store);
    std::unique_ptr<TavoPlinApp> window;
    bool done = false;
    auto start = [&]() -> QCoro::Task<> {
        try {
            co_await options.store.write(QStringLiteral("api_key"), key);
            window = co_await startTavoPlin(options);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "start failed: %s\n", error.what());
        }
        done = true;
    };
    QCoro::Task<> task = start();
    if (!QTest::qWaitFor([&done] { return done; }, 60000)) {
        std::fprintf(stderr, "the application did not start within a minute\n");
        return nullptr;
    }
    return window;
}
