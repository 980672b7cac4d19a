#pragma once
// The user-interface language and the numbered UI texts: every text the system
// shows to a user is looked up here by its number or its name (TUIText,
// generated from texts/en.txt), in English or Russian.
// The language and the web-site address are set once at start, before any
// reader exists; after that every operation may be called from any thread.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Lib.FormatString.h"
#include "Lib.UIText.Names.h"

constexpr int32_t kUITextCount = 1231;  // texts per language, numbered 0 to 1230
constexpr int32_t kUILanguageCount = 2;

enum : int32_t {
  kUILanguageCurrent = -1,  // the language chosen with SetUILanguage
  kUILanguageEnglish = 0,
  kUILanguageRussian = 1,
};

// The web site the linked texts point to, when SetSiteAddress was not called.
constexpr std::string_view kDefaultSiteAddress = "https://zentalor.com";

// The current language; kUILanguageEnglish until SetUILanguage is called.
int32_t GetUILanguage();
void SetUILanguage(int32_t language);

// "ru" when the current language is Russian, otherwise "en".
std::string GetUILanguageCode();

// The scheme and host (no trailing slash) that the links inside the texts lead to.
std::string GetSiteAddress();
void SetSiteAddress(std::string_view address);

// Text `number` of `language` (kUILanguageCurrent: the current one), its links
// pointing to the site address. Text 0 is empty; so is the result for a number
// or language outside the table.
std::string GetUIText(int32_t number, int32_t language = kUILanguageCurrent);

// GetUIText formatted with `args` by FormatString; raises EConvertError when the
// arguments do not fit the text's placeholders.
std::string FormatUIText(int32_t number, std::initializer_list<TFormatArg> args,
                         int32_t language = kUILanguageCurrent);

// The same, for the text of that name.
inline std::string GetUIText(TUIText text, int32_t language = kUILanguageCurrent) {
  return GetUIText(int32_t(text), language);
}
inline std::string FormatUIText(TUIText text, std::initializer_list<TFormatArg> args,
                                int32_t language = kUILanguageCurrent) {
  return FormatUIText(int32_t(text), args, language);
}
