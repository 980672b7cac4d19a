#pragma once
// The secret chat screen: a start page with the own ID and the partner's data,
// and a chat page of message bubbles. It connects to the relay each time it is
// shown and disconnects when it closes; what it decides comes from the screen
// model, what it sends and hears goes through its TChatClient.

#include <QLabel>
#include <string>
#include <vector>

#include "Chat.Client.h"
#include "Chat.ScreenModel.h"
#include "UI.BaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;
class QScrollArea;
class TPopupFrame;

// One bubble; its object name is the model's ("MyMsg1", …).
class TChatBubbleFrame final : public QWidget {
 public:
  TChatBubbleFrame(const TChatBubble& bubble, const std::string& time, QWidget* parent);
  TChatBubbleKind Kind() const { return FKind; }
  const std::string& Text() const { return FText; }
  // Lays the bubble out for its width (the model's cases).
  void Relayout();
  std::function<void(TChatBubbleFrame&)> OnClick;
  // The pointer came onto the bubble.
  std::function<void(TChatBubbleFrame&)> OnEnter;
  // A grey background marks the bubble under the pointer or with the popup open.
  void SetHighlighted(bool highlighted);
  bool Highlighted() const { return FHighlighted; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TChatBubbleKind FKind;
  std::string FText;
  QWidget* FCallout;
  QLabel* FMsgText;
  QLabel* FCurTime = nullptr;
  bool FHighlighted = false;
};

class TSecretChatForm final : public TBaseForm {
 public:
  // `logFolder`: where the client's log file goes.
  TSecretChatForm(const std::string& relayHost, const std::string& logFolder, QWidget* parent = nullptr);
  ~TSecretChatForm() override;

  TChatClient& Client() { return FClient; }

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

 private:
  void AddBubble(TChatBubbleKind kind, const std::string& text);
  void ShowOwnID();
  void RemoveBubbles();
  void ToPopupMenu(TChatBubbleFrame& frame);
  void HighlightOnly(const TChatBubbleFrame* frame);
  void Copy(const std::string& text);

  TChatClient FClient;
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
