#include "core/clock.h"

QDateTime SystemClock::now() const
{
    QDateTime t = QDateTime::currentDateTime();
    // Card and database times carry whole seconds only.
    return t.addMSecs(-t.time().msec());
}
