#pragma once

#include <QDateTime>
#include <QRandomGenerator>

// "Now" comes from here, never from QDateTime::currentDateTime() directly, so tests and the
// command line can fix the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// A clock that stands still until moved; used by tests and by `tessavane-cli --now`.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceSecs(qint64 s) { m_now = m_now.addSecs(s); }

private:
    QDateTime m_now;
};

// Source of chance: card numbers, room identifiers, hotel codes. Seeded in tests.
class RandomSource {
public:
    RandomSource() : m_gen(QRandomGenerator::securelySeeded()) {}
    explicit RandomSource(quint32 seed) : m_gen(seed) {}
    // A whole number from 0 to bound - 1.
    int below(int bound) { return bound <= 0 ? 0 : static_cast<int>(m_gen.bounded(bound)); }

private:
    QRandomGenerator m_gen;
};
