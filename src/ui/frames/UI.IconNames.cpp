#include "UI.IconNames.h"

#include <utility>

#include "Lib.UIText.h"

namespace {

// Each kit icon that stands alone on a control, with the action it names.
constexpr std::pair<std::string_view, TUIText> kIconNames[] = {
    {"back", TUIText::Back},
    {"close", TUIText::ButtonClose},
    {"copy", TUIText::ButtonCopy},
    {"share", TUIText::ButtonShare},
    {"menu", TUIText::IconMenu},
    {"exchange", TUIText::Exchange},
    {"eye", TUIText::ButtonShow},
    {"eye_off", TUIText::ButtonHide},
    {"filter", TUIText::Filter},
    {"forward", TUIText::Next},
    {"star", TUIText::IconFavourite},
    {"trends", TUIText::IconChart},
    {"clock", TUIText::History},
    {"plus", TUIText::IconIncrease},
    {"minus", TUIText::IconDecrease},
    {"import", TUIText::Import},
    // Pictures that stand for the action of the control they lie on.
    {"logo_zentalor", TUIText::Zentalor},
    {"ScanQRImage", TUIText::ScanQRCode},
};

std::string_view BareName(std::string_view lookup) {
  for (std::string_view prefix : {"path_", "button_"})
    if (lookup.starts_with(prefix)) lookup.remove_prefix(prefix.size());
  if (lookup.ends_with("_white")) lookup.remove_suffix(6);
  return lookup;
}

}  // namespace

QString IconName(std::string_view styleLookup) {
  const std::string_view bare = BareName(styleLookup);
  for (const auto& [icon, text] : kIconNames)
    if (icon == bare) return QString::fromStdString(GetUIText(text));
  return QString::fromUtf8(bare.data(), static_cast<qsizetype>(bare.size()))
      .replace(QLatin1Char('_'), QLatin1Char(' '));
}
