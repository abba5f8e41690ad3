#pragma once

#include "core/outcome.h"

class TDm;

// Brings a database from before the Bluetooth locks up to date: the lock columns of `room` and
// the cloud login table with its "F" row.
namespace LockUpgrade {

// Whether `room` still lacks the lockId column (the login window then offers the upgrade).
bool needed(const TDm &dm);

// "不需要" (caption "提示") when nothing is missing; otherwise adds what is missing in one
// transaction and answers "升级成功".
Outcome run(TDm &dm);

}  // namespace LockUpgrade
