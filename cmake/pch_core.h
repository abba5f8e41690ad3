#pragma once
#include <QtCore>
#include <QtSql>
#include <QtXml>
