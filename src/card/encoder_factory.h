#pragma once

#include <QString>
#include <memory>

#include "card/encoder.h"
#include "core/outcome.h"

class SimEncoder;

// The encoder named by the settings key Encoder: "sim" (also when empty) is the simulated
// encoder; "pcsc" or "pcsc:reader" asks for a PC/SC reader, which this build cannot drive. An
// encoder that cannot be had is replaced by one that never opens, so the desk starts and every
// card command reports that no card can be found, and `outcome` says why.
struct EncoderChoice {
    std::unique_ptr<Encoder> encoder;  // never null
    SimEncoder *sim = nullptr;          // the same object, when it is the simulated encoder
    Outcome outcome;
};
EncoderChoice makeEncoder(const QString &setting);
// Whether two settings name the same kind of encoder.
bool sameEncoderKind(const QString &a, const QString &b);
