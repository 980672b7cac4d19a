#include "UI.DEXText.h"

#include <QLocale>
#include <cmath>

#include "UI.DEXNumberText.h"
#include "UI.Helpers.h"

namespace {

const QDateTime& DEXEpoch() {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return epoch;
}

constexpr double kDEXMsPerDay = 86400000.0;

// The first character of a locale's format that is no field letter.
QChar FormatSeparator(const QString& format, QChar fallback) {
  for (QChar c : format)
    if (!c.isLetter() && !c.isSpace() && c != '\'') return c;
  return fallback;
}

}  // namespace

QDateTime DEXDateTimeToQt(TDateTime value) {
  if (!std::isfinite(value)) return DEXEpoch();
  return DEXEpoch().addMSecs(static_cast<qint64>(std::llround(value * kDEXMsPerDay)));
}

TDateTime DEXQtToDateTime(const QDateTime& value) {
  return static_cast<double>(DEXEpoch().msecsTo(value)) / kDEXMsPerDay;
}

TDateTime DEXNow() { return DEXQtToDateTime(QDateTime::currentDateTime()); }

std::string DEXShortDate(TDateTime value) {
  return UILocale().toString(DEXDateTimeToQt(value).date(), QLocale::ShortFormat).toStdString();
}

std::string DEXFormatDateTime(TDateTime value, const QString& pattern) {
  return DEXDateTimeToQt(value).toString(pattern).toStdString();
}

std::string DEXFormatLocaleDateTime(TDateTime value, const QString& pattern) {
  const QLocale locale = UILocale();
  const QChar date = FormatSeparator(locale.dateFormat(QLocale::ShortFormat), '/');
  const QChar time = FormatSeparator(locale.timeFormat(QLocale::ShortFormat), ':');
  QString local = pattern;
  local.replace('/', date).replace(':', time);
  return DEXFormatDateTime(value, local);
}

bool DEXSplitPair(const std::string& text, TDexPair& pair) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos) return false;
  if (slash == 0 || slash + 1 == text.size()) return false;
  pair.SymbolBase = text.substr(0, slash);
  pair.SymbolCounter = text.substr(slash + 1);
  return true;
}

std::string DEXStepRounded(const std::string& text, long double step) {
  return RoundToStep(text, true, step);
}
