#pragma once
// Runs a check of the screens in each of their languages.

#include <gtest/gtest.h>

#include <cstdint>

#include "Lib.Localization.h"

// Calls `check` in English, then in Russian, each traced by its language, and
// leaves the screens' language English, as the other tests expect it.
template <class TCheck>
void InEachUILanguage(TCheck check) {
  struct TEnglishAfter {
    ~TEnglishAfter() { SetUILanguage(kUILanguageEnglish); }
  } englishAfter;
  for (const int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    SCOPED_TRACE(language == kUILanguageEnglish ? "English" : "Russian");
    SetUILanguage(language);
    check();
  }
}
