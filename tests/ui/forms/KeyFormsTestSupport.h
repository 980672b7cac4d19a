#pragma once
// What the key export and import screen tests share: the UI core with the
// file, share and import calls recorded, and an application core that exports
// and reads key texts with the real cipher and Base64, as the real core does.

#include "AccountFormsTestSupport.h"
#include "Crypto.Base64.h"
#include "Crypto.Encrypt.h"
#include "Crypto.RSA.h"
#include "UI.Helpers.h"

class TKeysUICore : public TAccountsUICore {
 public:
  void ShowSaveFile(const std::string& mimeType, const std::string& initialDir, const std::string& fileName,
                    const TBytes& data) override {
    Calls.push_back("ShowSaveFile " + mimeType + " " + initialDir + " " + fileName + " " +
                    std::string(data.begin(), data.end()));
  }
  void ShowShareText(const std::string& text) override { Calls.push_back("ShowShareText " + text); }
  void ShowOpenFile(const std::string& mimeType, int32_t targetID) override {
    Calls.push_back("ShowOpenFile " + mimeType + " " + std::to_string(targetID));
  }
  void ShowImportAccScanQR() override { Calls.push_back("ShowImportAccScanQR"); }
  void ShowImportAccEnterPhrase() override { Calls.push_back("ShowImportAccEnterPhrase"); }
};

class TKeysCore : public TAccountsCore {
 public:
  // The logged-in account's private key.
  TBytes Key = NewRSAKey();
  // The key files by name.
  std::map<std::string, std::string> Files;

  std::string ExportPrivateKey(const std::string& pin) override {
    TAccountsCore::ExportPrivateKey(pin);
    Require(pin.size() >= 4 && pin.size() <= 8, GetUIText(TUIText::PinShorterThan4Digits));
    Require(!Key.empty(), "indefinite private key");
    return EncodeBase64(EncryptBytes(Key, pin), true);
  }
  TBytes TextToBytes(const std::string& text) override {
    TAccountsCore::TextToBytes(text);
    return TBytes(text.begin(), text.end());
  }
  std::string ReadKeyFile(const std::string& fileName) override {
    TAccountsCore::ReadKeyFile(fileName);
    const std::string text = Files[fileName];
    Require(IsBase64Text(text), GetUIText(TUIText::UnknownFileFormat));
    return text;
  }
  // The key the import was given, decrypted as the real core decrypts it.
  TBytes Imported;
  void ImportPrivateKey(const std::string& keyText, const std::string& pin) override {
    TAccountsCore::ImportPrivateKey(keyText, pin);
    Require(IsBase64Text(keyText), GetUIText(TUIText::UnknownDataFormat));
    Imported = DecryptBytes(DecodeHexOrBase64(keyText), pin);
  }
};

class KeyFormsTest : public AccountFormsTest {
 protected:
  KeyFormsTest() { Core = Keys; }
  std::unique_ptr<TAccountsUICore> MakeUI() override { return std::make_unique<TKeysUICore>(); }
  // A PIN typed key by key into the emptied, focused field.
  static void TypePin(QLineEdit* edit, const QString& pin) {
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, pin);
  }

  std::shared_ptr<TKeysCore> Keys = std::make_shared<TKeysCore>();
};
