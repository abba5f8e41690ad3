#pragma once

#include <QString>

class Clock;
class RandomSource;

// The program's life once the QApplication exists: single copy, data module, login, main window,
// message loop, and the encoder's closing at the end.
namespace Startup {

struct Options {
    QString programFolder;
    QString lockFolder;  // where the single-copy lock lives; empty: the runtime folder
    // When set, a picture of the first window shown is saved here after a moment and the program
    // ends (for machines without a display).
    QString screenshot;
};

// Returns the process exit code.
int run(const Options &options, const Clock &clock, RandomSource &random);

// What the program shows when an error escapes everything else.
inline const QString kTerminated = QStringLiteral("Application Terminate.");

}  // namespace Startup
