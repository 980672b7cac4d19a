#include "Lib.UIText.h"

#include <atomic>
#include <mutex>

// Generated at build time from the text files in texts/: the texts of language l
// are entries l * kUITextCount to l * kUITextCount + kUITextCount - 1.
extern const std::string_view kUITextTable[kUILanguageCount * kUITextCount];

namespace {

// Written in the texts where the address of the web site belongs.
constexpr std::string_view kSiteMarker = "{site}";

std::atomic<int32_t> uiLanguage{kUILanguageEnglish};

std::mutex siteMutex;
std::string siteAddress(kDefaultSiteAddress);

}  // namespace

int32_t GetUILanguage() { return uiLanguage.load(std::memory_order_relaxed); }

void SetUILanguage(int32_t language) { uiLanguage.store(language, std::memory_order_relaxed); }

std::string GetUILanguageCode() { return GetUILanguage() == kUILanguageRussian ? "ru" : "en"; }

std::string GetSiteAddress() {
  std::lock_guard lock(siteMutex);
  return siteAddress;
}

void SetSiteAddress(std::string_view address) {
  std::lock_guard lock(siteMutex);
  siteAddress = address;
}

std::string GetUIText(int32_t number, int32_t language) {
  if (language == kUILanguageCurrent) language = GetUILanguage();
  if (number < 0 || number >= kUITextCount || language < 0 || language >= kUILanguageCount) return {};
  std::string text(kUITextTable[language * kUITextCount + number]);
  size_t at = text.find(kSiteMarker);
  if (at == std::string::npos) return text;
  const std::string site = GetSiteAddress();
  for (; at != std::string::npos; at = text.find(kSiteMarker, at + site.size()))
    text.replace(at, kSiteMarker.size(), site);
  return text;
}

std::string FormatUIText(int32_t number, std::initializer_list<TFormatArg> args, int32_t language) {
  return FormatString(GetUIText(number, language), args);
}
