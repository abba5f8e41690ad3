#pragma once
#include <QtCore>
#include <QtWidgets>
