#pragma once
// The secret chat screen: a start page with the own ID and the partner's data,
// and a chat page of message bubbles. It connects to the relay each time it is
// shown and disconnects when it closes; what it decides comes from the screen
// model, what it sends and hears goes through its chat client. Without a relay
// the start page says so and asks for nothing.

#include <QLabel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Chat.Intf.h"
#include "Chat.ScreenModel.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;
class QScrollArea;
class TPopupFrame;
class TTopBarFrame;

// One bubble; its object name is the model's ("MyMsg1", …). A bubble other
// than an error is a kit button: its click opens its popup.
class TChatBubbleFrame final : public TKitButton {
 public:
  TChatBubbleFrame(const TChatBubble& bubble, const std::string& time, QWidget* parent);
  TChatBubbleKind Kind() const { return FKind; }
  const std::string& Text() const { return FText; }
  // Lays the bubble out for its width (the model's cases).
  void Relayout();
  // The pointer came onto the bubble.
  std::function<void(TChatBubbleFrame&)> OnEnter;
  // A grey background marks the bubble under the pointer or with the popup open.
  void SetHighlighted(bool highlighted);
  bool Highlighted() const { return FHighlighted; }

 protected:
  // Nothing for an error.
  void Clicked() override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TChatBubbleKind FKind;
  std::string FText;
  QWidget* FCallout;
  QLabel* FMsgText;
  QLabel* FCurTime = nullptr;
  int FTimeHeight = 0;
  int FTimeWidth = 0;
  bool FHighlighted = false;
};

class TSecretChatForm final : public TBaseForm, public ISecretChatForm {
 public:
  // `client` must not be null. `logFolder` gives the folder of the client's
  // log file each time the screen is shown; the log is opened again there when
  // it changed.
  TSecretChatForm(std::unique_ptr<IChatClient> client, std::function<std::string()> logFolder,
                  QWidget* parent = nullptr);
  ~TSecretChatForm() override;

  IChatClient& Client() { return *FClient; }

  void CreateIncomingMessage(const std::string& text);
  void CreateOutcomingMessage(const std::string& text);
  void CreateErrorMessage(const std::string& text);

  // The controls the user works with, by their names.
  QLineEdit* MyPasswordEdit;
  QLineEdit* PartnerIDEdit;
  QLineEdit* PartnerPasswordEdit;
  QLabel* MyIDValueText;
  QLabel* PartnerIDHeaderLabel;
  QPlainTextEdit* MessageMemo;
  QStackedWidget* TabControl;
  QWidget* VertChatScrollBox;  // the bubbles' column
  TTopBarFrame* InfoBar;       // Back, the title and Show / Hide
  TTopBarFrame* ChatBar;       // the partner's ID and Close
  // The start page's word that no relay is configured; hidden with one.
  QLabel* RelayNotConfiguredLabel;
  QWidget* MyIDRectangle;         // the own ID and its copy button
  TClickRectangle* CopyIDLayout;  // on while the relay has given an ID
  QWidget* PartnerIDRectangle;    // the fields
  TClickRectangle* StartChatButton;
  TClickRectangle* SendMessageButton;

  // Back, Escape and the back key: the start page goes back where the chat
  // was opened from, the chat page asks the close question.
  void BackLayoutClick();
  void StartChatButtonClick();
  void HideInfoLayoutClick();
  void CopyIDLayoutClick();
  void SendMessageButtonClick();
  void CloseLayoutClick();
  // The close question's answer: Yes goes back to the start page and removes
  // every bubble; the connection stays.
  void ExitChat(bool yes);
  const std::vector<TChatBubbleFrame*>& Bubbles() const { return FFrames; }
  TScrollBox* GetControlledScrollBox() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void AddBubble(TChatBubbleKind kind, const std::string& text);
  void ShowOwnID();
  void RemoveBubbles();
  void ToPopupMenu(TChatBubbleFrame& frame);
  void HighlightOnly(const TChatBubbleFrame* frame);
  void Copy(const std::string& text);

  std::unique_ptr<IChatClient> FClient;
  std::function<std::string()> FLogFolder;
  bool FLogOpened = false;
  TChatBubbles FModel;
  TChatOwnID FOwnID;
  std::vector<TChatBubbleFrame*> FFrames;
  TScrollBox* FInfoScroll;  // the start page
  QScrollArea* FScroll;     // the bubbles
  QVBoxLayout* FColumn;
  TPopupFrame* ChatPopup;
  QWidget* PopupListBox;
  TChatBubbleFrame* CurrentFrameClicked = nullptr;
};
