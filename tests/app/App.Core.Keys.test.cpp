/*
 * Exercises the account key's life in the core: export under a PIN, import as text or from a file,
 * signing, the marks of hidden accounts, and the steps of the web account's coin import. Most
 * cases export the key while signed in, sign out, and import the text again. An import sends its
 * registration only after the network's blocks have arrived, so the order of BlocksReceived, the
 * message loop and the requests found in Net->Sent matters throughout.
 */
#include <functional>

#include "Accounts.Core.h"
#include "AppChainFixture.h"
#include "Lib.Config.h"
#include "Lib.Networks.h"
#include "Lib.UIText.h"

namespace {

class TAppCoreKeys : public TAppChainFixture {
 protected:
  // The user's key text, exported while signed in, with the user signed out again.
  std::string ExportedKey(const std::string& pin) {
    // The export needs a signed-in account, otherwise it raises "indefinite private key"; the
    // log-out afterwards lets a case import the text as a stranger would.
    SignIn();
    const std::string text = FCore->ExportPrivateKey(pin);
    FCore->Logout();
    return text;
  }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes as given, so line ends and NULs reach the reader unchanged.
    std::ofstream(FTemp.File(name), std::ios::binary) << bytes;
  }
};

TEST_F(TAppCoreKeys, ThePinMustHaveFourToEightCharacters) {
  Start();
  SignIn();
  // Counted in characters: "\xC3\xA9" is one "e" with an acute accent, and
  // "\xF0\x9F\x98\x80" one emoji (two UTF-16 units).
  const std::string emoji = "\xF0\x9F\x98\x80";
  // Three accented letters are 6 bytes and two emoji are 4 UTF-16 units, so a count of bytes or of
  // units would let them pass. Nine characters get the same message as three.
  for (const std::string& pin :
       {std::string("123"), std::string("123456789"), std::string("\xC3\xA9\xC3\xA9\xC3\xA9"), emoji + emoji})
    EXPECT_EQ(MessageOf([&] { FCore->ExportPrivateKey(pin); }), GetUIText(TUIText::PinShorterThan4Digits))
        << pin;
  // Five emoji are 10 UTF-16 units and 20 bytes, over the limit of 8 by either count, yet only 5
  // characters and so accepted.
  for (const std::string& pin :
       {std::string("1234"), std::string("12345678"), std::string("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
        emoji + emoji + emoji + emoji + emoji})
    EXPECT_FALSE(FCore->ExportPrivateKey(pin).empty()) << pin;
  FCore->Logout();
  EXPECT_EQ(MessageOf([&] { FCore->ExportPrivateKey("1234"); }), "indefinite private key");
}

// The web account's coins go to the account logged in: with none, the import
// is refused before the service is asked anything.
TEST_F(TAppCoreKeys, TheCoinImportNeedsAnAccount) {
  Start();
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"ImportToken.Auth", [&] { FCore->ImportTokenAuth("a@example.com", "pw", ""); }},
      {"ImportToken.StartImport", [&] { FCore->ImportTokenStart(); }},
  };
  for (const auto& [call, step] : steps) {
    SCOPED_TRACE(call);
    EXPECT_EQ(MessageOf(step), "must logged in");
    EXPECT_FALSE(FLog.Has(call));
  }
}

TEST_F(TAppCoreKeys, AnImportedKeyTextRegistersANewKeyOfTheAccount) {
  Start();
  const std::string text = ExportedKey("4711");
  // As on another device: no local key of the account.
  std::filesystem::remove(NetworkFile("testnet/accounts/" + std::to_string(User)));
  // Emptied so that the count of one further down is the import's own request.
  FDoubles.Net->Sent.clear();
  FCore->AccountsCore()->SetPrivateKey(NewRSAKey());
  // Going away and back opens the test network anew, so the core waits for its first blocks again
  // and the import has to wait with it.
  FCore->DoSwitchNetwork(kMainNet);
  FCore->DoSwitchNetwork(kTestNet);
  FLog.Clear();

  FCore->ImportPrivateKey(text, "4711");
  EXPECT_TRUE(FLog.Has("UI.ShowWaitingBlockchain")) << "waits for the first blocks";
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  // The blocks alone send nothing yet; the waiting import runs from the message loop, hence the
  // call after it.
  FCore->BlocksReceived();
  FLoop.ProcessMessages();
  ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
  EXPECT_EQ(FCore->FRegistrationWait.Flags, uint8_t(TWaitData::WaitSetKey));

  Executed = 0;
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""}) << "signed with the old key";
  // The registration has been executed by now, and these blocks let the core see it, report
  // success and drop the wait flag.
  FCore->BlocksReceived();
  EXPECT_TRUE(FLog.Has("UI.ShowImportKeySuccess"));
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
  FCore->DoSignInto("user@example.com", "pw");
  EXPECT_NE(FCore->ExportPrivateKey("4711"), text) << "the account signs with its new key";
}

TEST_F(TAppCoreKeys, ABadKeyTextSendsNothing) {
  Start();
  const std::string text = ExportedKey("4711");
  FDoubles.Net->Sent.clear();
  FCore->AccountsCore()->SetPrivateKey(NewRSAKey());
  FCore->BlocksReceived();
  // The space and the exclamation mark are outside the Base64 alphabet, so the text fails before
  // the PIN matters.
  EXPECT_EQ(MessageOf([&] { FCore->ImportPrivateKey("not base64!", "4711"); }),
            GetUIText(TUIText::UnknownDataFormat));
  EXPECT_EQ(MessageOf([&] { FCore->ImportPrivateKey(text, "4712"); }), GetUIText(TUIText::WrongPin))
      << "the wrong PIN";
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  // A refused text must not leave the core waiting for a registration that was not sent.
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
}

TEST_F(TAppCoreKeys, ImportingTheKeyOfAHiddenAccountListsItAgainAndSaysSo) {
  Start();
  const std::string text = ExportedKey("4711");
  // The entry carries account ID 0, so the email has to be enough to find it.
  FCore->SetHiddenAccounts({{.AccountID = 0, .Email = "user@example.com", .IsHidden = true}});
  FCore->BlocksReceived();
  FLog.Clear();
  FCore->ImportPrivateKey(text, "4711");
  EXPECT_TRUE(
      FLog.Has("UI.ShowToastMessage " + FormatUIText(TUIText::HiddenAccountShown, {"user@example.com"})))
      << testing::PrintToString(FLog.Calls);
  // Shown again: a second import has nothing to show.
  FLog.Clear();
  // Whether the second import is accepted or refused does not matter here, just that it shows no
  // toast, so an exception is swallowed.
  try {
    FCore->ImportPrivateKey(text, "4711");
  } catch (const std::exception&) {
  }
  EXPECT_TRUE(FLog.Starting("UI.ShowToastMessage").empty()) << testing::PrintToString(FLog.Calls);
}

TEST_F(TAppCoreKeys, KeyFilesMustHoldBase64Text) {
  Start();
  // The expected text is what the file holds without its byte order mark, still in Base64 and with
  // its line breaks kept. The UTF-16 case gives its length, 2 bytes of mark and 4 characters of 2
  // bytes, because the NULs would otherwise end the literal.
  const struct {
    const char* name;
    std::string bytes;
    std::string result;
  } cases[] = {
      {"plain", "QUJD\r\nREVG==", "QUJD\r\nREVG=="},
      {"utf8", "\xEF\xBB\xBFQUJD", "QUJD"},
      {"utf16", std::string("\xFF\xFEQ\0U\0J\0D\0", 10), "QUJD"},
      {"binary", std::string("\x01\x02\x03", 3), GetUIText(TUIText::UnknownFileFormat)},
      {"empty", "", GetUIText(TUIText::UnknownFileFormat)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(c.name, c.bytes);
    std::string result;
    const std::string error = MessageOf([&] { result = FCore->ReadKeyFile(FTemp.File(c.name)); });
    // The result column holds either the text read or the message of the refusal, so one
    // comparison serves both.
    EXPECT_EQ(error == "no exception" ? result : error, c.result);
  }
}

TEST_F(TAppCoreKeys, TheAccountListCarriesTheHiddenMarks) {
  WriteFile("testnet/accounts/accounts", "other@example.com\nuser@example.com\n");
  TValuesStorage values;
  values.Open(NetworkFile("testnet/values"));
  // The saved mark is in capitals and still has to match the listed address; the first name is not
  // in the accounts file and must not add an entry to the list.
  values.SaveText("HiddenAccounts", "nobody@x.com,USER@EXAMPLE.COM");
  Start();
  FCore->UpdateAccounts();
  EXPECT_EQ(FLog.Calls.back(), "UI.SetAccounts other@example.com user@example.com(hidden)");
}

TEST_F(TAppCoreKeys, SignaturesOfTheAccountKeyVerify) {
  Start();
  SignIn();
  const TBytes data = {'p', 'a', 'y', ' ', '1', '0'};
  const TBytes sign = FCore->SignedData(data);
  FCore->VerifyAccountSign(User, data, sign);
  TBytes changed = data;
  // Index 4 is the character 1, and flipping its lowest bit gives 0: "pay 10" becomes "pay 00", a
  // change of a single bit.
  changed[4] ^= 1;
  EXPECT_EQ(MessageOf([&] { FCore->VerifyAccountSign(User, changed, sign); }), "invalid account sign");
  // The signature is genuine but belongs to another account, so it must be checked against the key
  // of the account named.
  EXPECT_EQ(MessageOf([&] { FCore->VerifyAccountSign(Other, data, sign); }), "invalid account sign");
  EXPECT_EQ(MessageOf([&] { FCore->VerifyAccountSign(User, data, {1, 2, 3}); }), "invalid account sign");
}

TEST_F(TAppCoreKeys, TheCoinImportStepsGoToTheImportService) {
  Start();
  SignIn();
  FLog.Clear();
  FCore->ImportTokenAuth("old@example.com", "pass", "123456");
  FCore->ImportTokenAuth2fa("654321");
  const TImportTokenBalance balance = FCore->ImportTokenGetBalance();
  FCore->ImportTokenStart();
  // The whole sequence is compared, so a step that is skipped, repeated or moved fails. The
  // recorded log-in shows the address and the code but not the password.
  EXPECT_EQ(FLog.Starting("ImportToken."),
            (std::vector<std::string>{"ImportToken.Auth old@example.com 123456", "ImportToken.Auth2fa 654321",
                                      "ImportToken.GetBalance", "ImportToken.StartImport"}));
  EXPECT_EQ(balance.TotalBalance, 4);
  EXPECT_EQ(FCore->TextToBytes("ab"), (TBytes{'a', 'b'}));
}

}  // namespace
