#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Keeps a second copy of the program from starting: a lock file named DediZod in the runtime
// folder, held while the program runs and released by the system if it dies.
class SingleInstance {
public:
    // `folder` empty: the user's runtime folder.
    explicit SingleInstance(const QString &folder = {});
    // False when another copy holds the lock.
    bool acquire();
    QString path() const { return m_path; }

    static inline const QString kMessage =
        QStringLiteral("Please note that the software is already running. Do not open it again.");

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
