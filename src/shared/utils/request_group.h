#pragma once

#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

// Requests issued together and awaited as one: every request is started
// before any reply is awaited, the group waits until all of them have
// completed (so none is left running unobserved), then fails with the failure
// that happened first. Add each request as soon as it is created, with no
// co_await in between, so that failures are seen in the order they occur.
// An owner starts them inside its task scope's guard(), so that they end
// with it:
//
//     RequestGroup group;
//     co_await m_tasks.guard([&] {
//         group.add(m_api->getZones(), &zones);
//         group.add(m_api->getClients(), &clients);
//         return group.wait();
//     });
class RequestGroup {
public:
    RequestGroup() = default;
    RequestGroup(const RequestGroup&) = delete;
    RequestGroup& operator=(const RequestGroup&) = delete;

    void add(QCoro::Task<> request) { m_settled.push_back(settle(std::move(request), m_failure)); }

    // The request's result lands in *out when it succeeds; `out` must outlive wait().
    template <typename T> void add(QCoro::Task<T> request, std::optional<T>* out) {
        m_settled.push_back(settleInto<T>(std::move(request), out, m_failure));
    }

    QCoro::Task<> wait() {
        std::vector<QCoro::Task<>> settled = std::move(m_settled);
        m_settled.clear();
        for (QCoro::Task<>& task : settled)
            co_await std::move(task);
        if (m_failure->first)
            std::rethrow_exception(m_failure->first);
    }

private:
    struct Failure {
        std::exception_ptr first;
    };

    static QCoro::Task<> settle(QCoro::Task<> request, std::shared_ptr<Failure> failure) {
        try {
            co_await std::move(request);
        } catch (...) {
            if (!failure->first)
                failure->first = std::current_exception();
        }
    }

    template <typename T>
    static QCoro::Task<> settleInto(QCoro::Task<T> request, std::optional<T>* out,
                                    std::shared_ptr<Failure> failure) {
        try {
            out->emplace(co_await std::move(request));
        } catch (...) {
            if (!failure->first)
                failure->first = std::current_exception();
        }
    }

    std::shared_ptr<Failure> m_failure = std::make_shared<Failure>();
    std::vector<QCoro::Task<>> m_settled;
};
