/*
 * Checks the table of interface texts, which GetUIText reads by name or number in English or
 * Russian. Most tests walk the whole table and compare the two languages, so that a translation
 * cannot lose a placeholder, a link or a blank at its edge. Others pin single texts word for word.
 * The current language and the site address are shared by the whole program, so the tests that
 * change them use a fixture that sets them back.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.UIText.h"

namespace {

// Restores the language and the site address that a test changes.
class UIText : public testing::Test {
 protected:
  // Runs after a failed test as well, so a changed language or address does not reach the next
  // test.
  void TearDown() override {
    SetUILanguage(kUILanguageEnglish);
    SetSiteAddress(kDefaultSiteAddress);
  }
};

// Returns the matches from left to right, so comparing two results compares order as well as
// content. Group 0 is the whole match; a higher group picks one bracketed part of the pattern.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern, int group = 0) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    found.push_back((*it)[group]);
  return found;
}

// Matches a conversion such as %s, %d or %1.2f, and also "%%". A percent sign followed by a blank,
// as in "5 % of", is not matched.
const std::regex kPlaceholder(R"(%(-?\d*(\.\d+)?[a-zA-Z]|%))");
// Group 1 is the address. The link's text must not be empty or hold another tag.
const std::regex kLink(R"re(<a href="([^"]*)">[^<]+</a>)re");

// Returns the blanks at the start or the end of a text: for " sec" the leading edge is " " and the
// trailing one is "". A text of nothing but blanks is returned whole from either side.
std::string Edge(const std::string& text, bool leading) {
  const std::string blanks = " \t\r\n";
  if (leading) return text.substr(0, text.find_first_not_of(blanks));
  const size_t last = text.find_last_not_of(blanks);
  return last == std::string::npos ? text : text.substr(last + 1);
}

}  // namespace

TEST_F(UIText, LanguageSelectsTheText) {
  // Holds in any order of tests only because TearDown restores English.
  EXPECT_EQ(GetUILanguage(), kUILanguageEnglish);
  EXPECT_EQ(GetUIText(TUIText::Yes), "Yes");
  EXPECT_EQ(GetUILanguageCode(), "en");
  SetUILanguage(kUILanguageRussian);
  EXPECT_EQ(GetUIText(TUIText::Yes), "Да");
  EXPECT_EQ(GetUILanguageCode(), "ru");
  // A language given in the call wins over the current one, which is Russian here.
  EXPECT_EQ(GetUIText(TUIText::Yes, kUILanguageEnglish), "Yes");
  EXPECT_EQ(GetUIText(TUIText::No, kUILanguageRussian), "Нет");
}

TEST_F(UIText, OnlyTextZeroIsEmptyAndNothingOutsideTheTableIsRead) {
  for (int32_t language = 0; language < kUILanguageCount; ++language) {
    EXPECT_EQ(GetUIText(TUIText::Empty, language), "");
    // The walk starts at 1 because text 0 is the one that must be empty. A new entry left blank in
    // either language fails here.
    for (int32_t n = 1; n < kUITextCount; ++n) EXPECT_NE(GetUIText(n, language), "") << n << "/" << language;
  }
  EXPECT_EQ(GetUIText(TUIText::ConfirmTransferQuestion, kUILanguageEnglish),
            "Please confirm your transfer of %s %s to address %s");
  EXPECT_EQ(GetUIText(TUIText::ConfirmTransferQuestion, kUILanguageRussian),
            "Пожалуйста, подтвердите перевод %s %s на адрес %s");
  // Each pair has one value outside its range, and the answer must be an empty text. Only the
  // first pair names its type, which is enough for the list's type to be deduced.
  for (const auto& [number, language] : {std::pair{-1, 0}, {kUITextCount, 0}, {1, 2}, {1, -2}})
    EXPECT_EQ(GetUIText(number, language), "") << number << "/" << language;
}

TEST_F(UIText, BothLanguagesHaveTheSamePlaceholdersInTheSameOrder) {
  int withPlaceholders = 0;
  for (int32_t n = 0; n < kUITextCount; ++n) {
    const std::string en = GetUIText(n, kUILanguageEnglish), ru = GetUIText(n, kUILanguageRussian);
    const auto placeholders = Matches(en, kPlaceholder);
    // Comparing lists instead of counts also catches a swap: "%s %d" and "%d %s" hold the same
    // placeholders, but the arguments would go to the wrong ones.
    EXPECT_EQ(placeholders, Matches(ru, kPlaceholder)) << n << ": " << en << " / " << ru;
    if (placeholders.empty()) continue;
    ++withPlaceholders;
    // Every placeholder text must format with as many text arguments as it holds.
    const int args =
        int(placeholders.size()) - int(std::count(placeholders.begin(), placeholders.end(), "%%"));
    // A braced argument list has its length fixed in the source, so each number of arguments needs
    // a branch of its own.
    for (int32_t language = 0; language < kUILanguageCount; ++language)
      EXPECT_NO_THROW(args == 1   ? FormatUIText(n, {"1"}, language)
                      : args == 2 ? FormatUIText(n, {"1", "2"}, language)
                      : args == 3 ? FormatUIText(n, {"1", "2", "3"}, language)
                                  : FormatUIText(n, {"1", "2", "3", "4"}, language))
          << n;
  }
  // Pins how many texts hold a placeholder, "%%" included. Adding such a text, or taking the last
  // placeholder out of one, means changing this number.
  EXPECT_EQ(withPlaceholders, 80);
  SetUILanguage(kUILanguageRussian);
  // No language is passed, so the Russian set just above applies.
  EXPECT_EQ(FormatUIText(TUIText::BalanceOf, {"5 QVX"}), "Баланс 5 QVX");
  EXPECT_EQ(FormatUIText(TUIText::ConfirmPayInvoice, {"12", "01.02.2024", "3 QVX"}),
            "Вы согласны оплатить счет №12 от 01.02.2024 на сумму 3 QVX ?");
  // The text has three placeholders and gets one argument: this raises instead of leaving a gap in
  // the sentence.
  EXPECT_THROW(FormatUIText(TUIText::ConfirmTransferQuestion, {"1"}), EConvertError);
}

TEST_F(UIText, LinksLeadToTheSamePagesOfTheSiteAddress) {
  // Numbers of the texts that hold a link. A text that gains or loses its link has to be entered
  // or removed here.
  const std::set<int32_t> linked = {300, 303, 304, 305, 316, 376, 568, 942};
  for (int32_t n = 0; n < kUITextCount; ++n) {
    const auto en = Matches(GetUIText(n, kUILanguageEnglish), kLink, 1);
    auto ru = Matches(GetUIText(n, kUILanguageRussian), kLink, 1);
    // A set counts a number as 0 or 1, so a listed text must have exactly one link and any other
    // text none.
    EXPECT_EQ(en.size(), linked.count(n)) << n;
    // This text leads to a document of its own for each language, so its two addresses are checked
    // separately instead of against each other.
    if (n == 568) {
      EXPECT_EQ(en, std::vector<std::string>{"https://zentalor.com/cabinet/docs/install_en.pdf"});
      EXPECT_EQ(ru, std::vector<std::string>{"https://zentalor.com/cabinet/docs/install_ru.pdf"});
    } else {
      EXPECT_EQ(en, ru) << n;
    }
  }
  EXPECT_EQ(GetUIText(TUIText::DeclareReadTermsLinked, kUILanguageEnglish),
            "I declare that I have read, understood, and fully agree to the terms and conditions stipulated "
            "<a href=\"https://zentalor.com/dex#faq\">on the site</a>.");
  EXPECT_EQ(
      GetUIText(TUIText::ReadAndAgreePrivacyPolicyLinked, kUILanguageEnglish),
      "I have read and agree to <a href=\"https://zentalor.com/privacy-policy\">the Privacy Policy</a>;");
  // Texts read after this call must carry the new address, with the path after it unchanged.
  SetSiteAddress("https://example.org");
  EXPECT_EQ(Matches(GetUIText(TUIText::TransactionStatusInAccountLinked, kUILanguageRussian), kLink, 1),
            std::vector<std::string>{"https://example.org/cabinet/transactions"});
}

TEST_F(UIText, BlanksAndLineBreaksAtTheEdgesAreKept) {
  // Texts that may have blanks at an edge. Being listed lifts only the check that the edges are
  // empty; both languages must still have the same ones.
  const std::set<int32_t> withBlanks = {26,  41,  98,   167,  461,
                                        871, 987, 1001, 1176, int32_t(TUIText::ChatLogFileError)};
  for (int32_t n = 1; n < kUITextCount; ++n) {
    const std::string en = GetUIText(n, kUILanguageEnglish), ru = GetUIText(n, kUILanguageRussian);
    for (const bool leading : {true, false}) {
      // Texts with blanks at an edge may be joined to others, as " sec" can follow a number, so a
      // translation must keep them exactly.
      EXPECT_EQ(Edge(en, leading), Edge(ru, leading)) << n << ": \"" << ru << "\"";
      if (!withBlanks.count(n)) {
        EXPECT_EQ(Edge(en, leading), "") << n;
      }
    }
    // CR and LF are counted apart and over the whole text, so a CR in one language cannot make up
    // for an LF in the other.
    for (const char lineBreak : {'\r', '\n'})
      EXPECT_EQ(std::count(en.begin(), en.end(), lineBreak), std::count(ru.begin(), ru.end(), lineBreak))
          << n;
  }
  EXPECT_EQ(GetUIText(TUIText::ChooseOtherFileMax, kUILanguageEnglish),
            "Choose other file from your system\r(max. %s)");
  EXPECT_EQ(GetUIText(TUIText::ChooseOtherFileMax, kUILanguageRussian),
            "Выберите любой файл из своей системы\r(не более %s)");
  EXPECT_EQ(GetUIText(TUIText::UnitSecondsSpaced, kUILanguageEnglish), " sec");
}

// A word and the bracket after it stand apart in both languages, as a
// caption's note "(10 characters max)" does.
TEST_F(UIText, NoWordRunsIntoABracket) {
  // Letters outside ASCII are bytes from 0x80 up in UTF-8, so the second range covers Cyrillic
  // too. A plural such as "file(s)" would also be reported.
  const std::regex runIn(R"([A-Za-z\x80-\xff]\()");
  for (int32_t n = 1; n < kUITextCount; ++n)
    for (const int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
      const std::string text = GetUIText(n, language);
      EXPECT_FALSE(std::regex_search(text, runIn)) << n << ": \"" << text << "\"";
    }
}

TEST_F(UIText, PluralGroupsDifferOnlyInRussian) {
  EXPECT_EQ(GetUIText(TUIText::CountDay, kUILanguageEnglish), "%s day");
  EXPECT_EQ(GetUIText(TUIText::CountDay, kUILanguageRussian), "%s день");
  // English has one form for both groups, while Russian tells them apart: 1 день, 2 дня, 5 дней.
  EXPECT_EQ(GetUIText(TUIText::CountDaysFew, kUILanguageEnglish),
            GetUIText(TUIText::CountDaysMany, kUILanguageEnglish));
  EXPECT_EQ(GetUIText(TUIText::CountDaysFew, kUILanguageRussian), "%s дня");
  EXPECT_EQ(GetUIText(TUIText::CountDaysMany, kUILanguageRussian), "%s дней");
}

TEST_F(UIText, NamesStandForTheirNumbers) {
  // Other tests here use bare numbers, so an entry put in or taken out in the middle of the table
  // would shift what they refer to. These lines show such a shift at once.
  EXPECT_EQ(int32_t(TUIText::Yes), 1);
  EXPECT_EQ(int32_t(TUIText::Deposit), 339);
  EXPECT_EQ(GetUIText(TUIText::Deposit, kUILanguageRussian), "Пополнение");
  EXPECT_EQ(FormatUIText(TUIText::ConfirmTransferQuestion, {"1", "QVX", "Z1"}),
            "Please confirm your transfer of 1 QVX to address Z1");
  // A text stored twice has the name of its first entry: both entries read the same.
  for (const auto& [twice, first] :
       {std::pair{63, TUIText::UseTouchIDAccess}, {1054, TUIText::UnitHoursMany}})
    for (int32_t language = 0; language < kUILanguageCount; ++language)
      EXPECT_EQ(GetUIText(twice, language), GetUIText(first, language)) << twice;
}

// Texts whose wording was mended, as each language now reads them.
TEST_F(UIText, MendedWordingReadsAsWritten) {
  struct TCase {
    TUIText Text;
    int32_t Language;
    const char* Reads;
  };
  const TCase cases[] = {
      {TUIText::UnitKb, kUILanguageRussian, "КБ"},
      {TUIText::UnitMb, kUILanguageRussian, "МБ"},
      {TUIText::UnitGB, kUILanguageRussian, "ГБ"},
      {TUIText::MBFrom, kUILanguageRussian, "МБ из"},
      {TUIText::ImageTooBig, kUILanguageRussian, "Размер файла должен быть не более 50 КБ"},
      {TUIText::NftUploadCostPerMb, kUILanguageRussian,
       "Стоимость загрузки файла при создании NFT рассчитывается из соотношения 1\u00a0$ за 1\u00a0МБ."},
      {TUIText::TermsAndRulesTitle, kUILanguageRussian, "Условия и правила"},
      {TUIText::EnterPhraseShort, kUILanguageRussian, "Ввести фразу"},
      {TUIText::SaveCopyPrivateKey, kUILanguageRussian, "Сохранить копию ключа"},
      {TUIText::Ask, kUILanguageRussian, "АСК"},
      {TUIText::Bid, kUILanguageRussian, "БИД"},
      {TUIText::LastPrice, kUILanguageRussian, "Посл. цена"},
      {TUIText::ChangeIn24Short, kUILanguageRussian, "Изм. 24ч"},
      {TUIText::SmallestPriceIn24h, kUILanguageEnglish, "Lowest price in 24h"},
      {TUIText::ApplicationTerminated, kUILanguageRussian, "Работа приложения завершена"},
      {TUIText::EnterUniqueVendorName, kUILanguageRussian, "Введите уникальное имя продавца"},
      {TUIText::DeFiAsWidgetsOnMainPage, kUILanguageRussian,
       "Вы можете разместить на главной странице любое количество DeFi-приложений в виде виджетов"},
      {TUIText::UnknownReceiver, kUILanguageRussian, "Нет аккаунта с таким номером или адресом"},
      {TUIText::ConfirmTransferToAccount, kUILanguageRussian,
       "Пожалуйста, подтвердите перевод %s %s на аккаунт %s, адрес %s"},
      {TUIText::ConfirmNftSend, kUILanguageRussian,
       "Пожалуйста, подтвердите отправку NFT «%s» на аккаунт %s, адрес %s"},
      {TUIText::Decline, kUILanguageEnglish, "Declined"},
      {TUIText::Decline, kUILanguageRussian, "Отклонено"},
      {TUIText::ChangeIn24Short, kUILanguageEnglish, "Ch. in 24h"},
      {TUIText::CirculationSupply, kUILanguageEnglish, "Circulating supply"},
      {TUIText::PrivateKeyForTransferAccount, kUILanguageEnglish, "Private key to transfer an account"},
      {TUIText::DeFiAsWidgetsOnMainPage, kUILanguageEnglish,
       "You can place any number of DeFi apps on the main page as widgets"},
      {TUIText::NftUploadCostPerMb, kUILanguageEnglish,
       "The cost of uploading a file for a new NFT is calculated at $1 per 1 MB."},
      {TUIText::EnterDecimalsExample, kUILanguageEnglish, "Enter the number of decimals, e.g. 4"},
      {TUIText::DiskShare, kUILanguageEnglish, "%s of the %s the disk can hold"},
      {TUIText::SwapTitle, kUILanguageRussian, "Обмен"},
      {TUIText::ButtonSwap, kUILanguageRussian, "Обменять"},
      {TUIText::SmallestPriceIn24h, kUILanguageRussian, "Мин. цена за 24ч"},
      {TUIText::HighestPriceIn24h, kUILanguageRussian, "Макс. цена за 24ч"},
      {TUIText::LoginExample, kUILanguageRussian, "Логин, например x@x.x"},
      {TUIText::EnterWalletAddress, kUILanguageRussian, "Введите адрес"},
      {TUIText::EnterWalletAddressOrAccountID, kUILanguageRussian, "Введите адрес или ID аккаунта"},
      {TUIText::PassphraseKeepPrivate, kUILanguageEnglish,
       "Keep this passphrase in a place only you have access to, so that you always have access to your "
       "account "
       "and your money"},
      {TUIText::YouDontHaveNFT, kUILanguageEnglish, "You don’t have any NFTs"},
      {TUIText::ManageNftProNetwork, kUILanguageEnglish,
       "Manage, pay and control all your NFTs in the Zentalor Pro network."},
  };
  // The texts are compared whole, to the last full stop. A failure prints the number and the
  // language, since the name is not available at run time.
  for (const auto& [text, language, reads] : cases)
    EXPECT_EQ(GetUIText(text, language), reads) << int32_t(text) << "/" << language;
}
