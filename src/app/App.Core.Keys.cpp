// Moving an account's key between devices, the list of local accounts,
// signatures of account keys and the steps of the native-coin import.

#include "App.Core.h"

#include <algorithm>

#include "Accounts.Core.h"
#include "Blockchain.DataTypes.h"
#include "Crypto.Base64.h"
#include "Crypto.Encrypt.h"
#include "Crypto.RSA.h"
#include "Lib.Config.h"
#include "Lib.Folders.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"
#include "Transaction.Utils.h"
#include "UI.Intf.h"

namespace {

constexpr size_t kMinPinLength = 4;
constexpr size_t kMaxPinLength = 8;
// A key text the user picks is a few hundred bytes; a larger file is not one.
constexpr int64_t kMaxKeyTextFileSize = 64 * 1024;

// The text of a file's bytes: UTF-16 when its byte-order mark says so, else
// UTF-8 without a mark.
std::string FileText(const TBytes& bytes) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto startsWith = [&raw](std::string_view mark) { return raw.substr(0, mark.size()) == mark; };
  if (startsWith("\xEF\xBB\xBF")) return ValidUtf8(raw.substr(3));
  const bool littleEndian = startsWith("\xFF\xFE");
  if (!littleEndian && !startsWith("\xFE\xFF")) return ValidUtf8(raw);
  std::u16string units;
  for (size_t i = 2; i + 1 < raw.size(); i += 2) {
    const auto low = static_cast<unsigned char>(raw[littleEndian ? i : i + 1]);
    const auto high = static_cast<unsigned char>(raw[littleEndian ? i + 1 : i]);
    units.push_back(static_cast<char16_t>(high << 8 | low));
  }
  return Utf16ToUtf8(units);
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(text.substr(start, comma - start));
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::string TAppCore::ExportPrivateKey(const std::string& pin) {
  // Counted in characters, as the user typed them.
  const size_t length = Utf8CharacterCount(ValidUtf8(pin));
  Require(length >= kMinPinLength && length <= kMaxPinLength, GetUIText(TUIText::PinShorterThan4Digits));
  const TBytes key = FAccountsCore->GetPrivateKey();
  Require(!key.empty(), "indefinite private key");
  return EncodeBase64(EncryptBytes(key, pin), true);
}

void TAppCore::ImportPrivateKey(const std::string& keyText, const std::string& pin) {
  RunWhenChainReady([this, keyText, pin] {
    Require(IsBase64Text(keyText), GetUIText(TUIText::UnknownDataFormat));
    const TBytes oldKey = DecryptBytes(DecodeHexOrBase64(keyText), pin);
    // A text that decodes but deciphers to no key was exported under another PIN.
    TBytes publicKey;
    try {
      publicKey = RSAPublicKeyOf(oldKey);
    } catch (const std::exception&) {
    }
    Require(!publicKey.empty(), GetUIText(TUIText::WrongPin));
    // The key of an account hidden here lists it again; when this device
    // holds that key already, nothing more is to be done.
    const Queries::TAccount known = QueriesCore->Account().GetByPublicKey(publicKey);
    const bool wasHidden = known.AccountID != 0 && ShowHiddenAccount(known.Email);
    Queries::TAccount account;
    try {
      account = FAccountsCore->ImportPrivateKey(oldKey);
    } catch (const std::exception& e) {
      if (wasHidden && std::string_view(e.what()).starts_with(GetUIText(TUIText::KeyAlreadyOnDevice))) return;
      throw;
    }
    FAccountsCore->SetCandidate(account.Email);
    FSigningKey.Set(account.AccountID, oldKey);
    TBytes request;
    try {
      request = Signer().GetRequestSetAccountKey(account.AccountID, FAccountsCore->GetPrivateKey());
    } catch (...) {
      FSigningKey.Set(0, {});
      throw;
    }
    FSigningKey.Set(0, {});
    SendOwnRequest(request);
    FRegistrationWait.Set(TWaitData::WaitSetKey);
    UI().WaitLock();
  });
}

bool TAppCore::ShowHiddenAccount(const std::string& email) {
  std::vector<std::string> hidden = SplitAtCommas(ValuesStorage->GetText(kHiddenAccountsValue));
  const auto before = hidden.size();
  std::erase_if(hidden, [&email](const std::string& item) { return SameTextAscii(item, email); });
  if (hidden.size() == before) return false;
  ValuesStorage->SaveText(kHiddenAccountsValue, JoinParams(hidden, ','));
  UpdateAccounts();
  UI().ShowToastMessage(FormatUIText(TUIText::HiddenAccountShown, {email}));
  return true;
}

TBytes TAppCore::TextToBytes(const std::string& text) { return TBytes(text.begin(), text.end()); }

std::string TAppCore::ReadKeyFile(const std::string& fileName) {
  const std::string text = FileText(ReadFileBytes(fileName, kMaxKeyTextFileSize));
  Require(IsBase64Text(text), GetUIText(TUIText::UnknownFileFormat));
  return text;
}

void TAppCore::UpdateAccounts() {
  const std::vector<std::string> hidden = SplitAtCommas(ValuesStorage->GetText(kHiddenAccountsValue));
  std::vector<Queries::TAccountItem> accounts;
  for (const std::string& name : FAccountsCore->AccountsList()) {
    const bool isHidden = std::any_of(hidden.begin(), hidden.end(),
                                      [&name](const std::string& item) { return SameTextAscii(item, name); });
    accounts.push_back({.AccountID = 0, .Email = name, .IsHidden = isHidden});
  }
  UI().SetAccounts(accounts);
}

TBytes TAppCore::SignedData(const TBytes& bytes) { return FAccountsCore->SignedData(bytes); }

void TAppCore::VerifyAccountSign(int64_t accountID, const TBytes& data, const TBytes& sign) {
  const TBytes digest = TBlockHash::Create(data).ToBytes();
  TBytes opened;
  try {
    opened = RSADecodeSign(QueriesCore->Account().GetPublicKey(accountID), sign);
  } catch (const std::exception&) {
    // A signature of another key or of no valid form: the same answer.
  }
  Require(opened == digest, "invalid account sign");
}

void TAppCore::ImportTokenAuth(const std::string& email, const std::string& pass,
                               const std::string& twoFactorCode) {
  // The web account's coins are credited to the account logged in now.
  RequireLoggedIn();
  ImportTokenCore->Auth(email, pass, twoFactorCode);
}

void TAppCore::ImportTokenAuth2fa(const std::string& code) { ImportTokenCore->Auth2fa(code); }

TImportTokenBalance TAppCore::ImportTokenGetBalance() { return ImportTokenCore->GetBalance(); }

void TAppCore::ImportTokenStart() {
  RequireLoggedIn();
  ImportTokenCore->StartImport();
}
