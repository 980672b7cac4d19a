#pragma once
// Date-times of the chart (days since 30 December 1899, the time of day as
// the fraction) in the system time zone, to and from Qt's.

#include <QDateTime>

#include "Lib.Types.h"

TDateTime ChartDateTime(const QDateTime& moment);
// The local moment of `value`; a value that is no date gives the epoch.
QDateTime ChartQDateTime(TDateTime value);
