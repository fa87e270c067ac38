#pragma once

#include <QList>
#include <QtGlobal>
#include <initializer_list>

// A small deterministic generator (splitmix64): the same seed gives the same
// data on every machine and compiler, which std distributions do not promise.
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    // A generator for one cell of a table, independent of the order cells are drawn in.
    static Rng of(quint64 seed, std::initializer_list<qint64> keys) {
        quint64 state = seed ^ 0x9E3779B97F4A7C15ull;
        for (qint64 key : keys) {
            Rng mix(state ^ quint64(key) * 0xBF58476D1CE4E5B9ull);
            state = mix.next();
        }
        return Rng(state);
    }

    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound).
    int below(int bound) { return bound <= 0 ? 0 : int(next() % quint64(bound)); }
    // Uniform in [low, high].
    int between(int low, int high) { return low + below(high - low + 1); }
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    double between(double low, double high) { return low + (high - low) * unit(); }
    bool chance(double probability) { return unit() < probability; }
    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

private:
    quint64 m_state;
};
