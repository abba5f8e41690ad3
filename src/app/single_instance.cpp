#include "app/single_instance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(QStringLiteral("DediZod.lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never stale by age: only a lock whose process has gone is taken over.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::acquire() { return m_lock->isLocked() || m_lock->tryLock(0); }
