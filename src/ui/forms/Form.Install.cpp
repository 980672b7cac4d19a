/*
 * Drives a stack of three pages: the folder offer, the log of the copy and the result. Starting
 * the move launches a worker thread that calls the core's MoveApp and then queues MoveEnded for
 * the main thread, which either logs the error and shows Back, or keeps the path of the copy and
 * turns to the result page. FMoving is read and written only on the main thread and spans the time
 * from the click to MoveEnded. Each page change sets ControlledScrollBox together with the index,
 * so the two must be kept in step.
 */
#include "Form.Install.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <filesystem>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.MainLoop.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.PlatformServices.h"

namespace {

constexpr uint32_t kErrorLineColor = kError;
constexpr uint32_t kLightButton = kAccentTint;
constexpr int kLogoSize = 80;
constexpr int kErrorKind = 1;

// A white card holding a column; it grows with what it holds, plus 30 below.
QVBoxLayout* AddCard(QVBoxLayout* rows, TRectangle*& card) {
  // The card comes back through the reference and its column as the result, so the caller can keep
  // the one and fill the other.
  card = new TRectangle;
  card->FillColor = kWhite;
  card->XRadius = card->YRadius = kCardRadius;
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 20, 20, 30);
  column->setSpacing(12);
  rows->addWidget(card);
  return column;
}

TImagePanel* AddLogo(QVBoxLayout* rows) {
  auto* logo = new TImagePanel(nullptr, "logo_zentalor");
  logo->setFixedSize(kLogoSize, kLogoSize);
  rows->addWidget(logo, 0, Qt::AlignHCenter);
  return logo;
}

// One page: its scroll box over the buttons at the bottom, which stay in reach.
QWidget* MakePage(TScrollBox*& box, QVBoxLayout*& rows, QVBoxLayout*& bottom) {
  // All three results are reference parameters that are overwritten, so one pair of variables can
  // serve several pages. The stretch factor 1 on the box gives it the spare height, which keeps
  // the buttons at the bottom edge.
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, kScreenMargin);
  column->setSpacing(12);
  // Close enough that the result page's card ends above the buttons with its
  // captions on two lines in Russian.
  box = MakeVertScrollBox(rows, kScreenMargin, kSpaceSmall, kScreenMargin, kScreenMargin);
  // Dragged or wheeled, as the other screens; a bar that comes and goes would
  // change the width the texts wrap at.
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setSpacing(kSpaceSmall);
  column->addWidget(box, 1);
  bottom = new QVBoxLayout;
  bottom->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  bottom->setSpacing(12);
  column->addLayout(bottom);
  return page;
}

TClickRectangle* AddButton(QVBoxLayout* column, TUIText textNumber, bool primary, QLabel*& caption) {
  auto* button = new TClickRectangle;
  // The kit's button: a long caption wraps rather than being cut.
  caption =
      StyleTextButton(button, UIText(textNumber), primary ? TButtonRole::Primary : TButtonRole::Secondary);
  column->addWidget(button);
  return button;
}

// The log card: the text wraps at the card's width and the card is as high
// as the text.
class TLogCard : public TRectangle {
 public:
  TText* Log = new TText(this);
  // The width limit must be set before the size hint is read, because the height depends on where
  // the lines wrap. For example, a card 320 wide with margins of 20 gives the text 280; if that
  // needs a height of 100, the card's minimum height becomes 140. The width is clamped at 0 for a
  // card narrower than its margins.
  void LayOut() {
    const QMargins m = contentsMargins();
    const int width = std::max(0, this->width() - m.left() - m.right());
    Log->SetMaxSize(QSizeF(width, 100000));
    const int height = Log->sizeHint().height();
    Log->setGeometry(m.left(), m.top(), width, height);
    setMinimumHeight(height + m.top() + m.bottom());
  }

 protected:
  // A new width wraps the text differently, so its height has to be worked out again after each
  // resize.
  void resizeEvent(QResizeEvent* event) override {
    TRectangle::resizeEvent(event);
    LayOut();
  }
};

}  // namespace

TInstallForm::TInstallForm() {
  setWindowTitle("Zentalor");
  resize(TBaseForm::kWidth, TBaseForm::kHeight);
  // Both hooks are looked up when a click happens, not when the handlers are bound, so they can be
  // replaced after construction. An empty hook turns its action off, as the callers test it first.
  OnOpenFile = [](const std::string& path) { OpenFile(path); };
  OnOpenURL = [](const std::string& url) { OpenTextLink(url); };
  MainRectangle = new TRectangle(this);
  MainRectangle->FillColor = kBackground;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(MainRectangle);
  auto* mainLayout = new QVBoxLayout(MainRectangle);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  TabControl = new QStackedWidget;
  mainLayout->addWidget(TabControl);

  QVBoxLayout* rows = nullptr;
  QVBoxLayout* bottom = nullptr;
  // From here on, rows and bottom point into the first page. Each later MakePage call points them
  // at the next page, so a page's widgets must be added before the next page is made.
  TabControl->addWidget(MakePage(VertScrollBox0, rows, bottom));
  LogoImage0 = AddLogo(rows);
  WelcomeHeaderLabel = AddTextLabel(rows, TUIText::Welcome, kTypeDisplay, kHeadline);
  WelcomeLabel0 = AddTextLabel(rows, TUIText::ToZentalorPlatform, kTypeTitle, kHeadline);
  QVBoxLayout* card = AddCard(rows, InfoRectangle0);
  TextFrame3 = new TTextFrame;
  QFont font = TextFrame3->Label1->font();
  SetFontSize(font, kTypeBody);
  TextFrame3->Label1->setFont(font);
  TextFrame3->FFont = font;
  TextFrame3->SetLinkText(UIText(TUIText::CannotRunFromDownloadsLinked), kAccent);
  TextFrame3->FLinkProc = [this](const QString& link) {
    if (OnOpenURL) OnOpenURL(link.toStdString());
  };
  card->addWidget(TextFrame3);
  InfoLabel1 = AddTextLabel(card, TUIText::SpecifyFolderToCopyProgram, kTypeBody, kSecondary);
  InfoLabel2 = AddTextLabel(card, TUIText::Empty, kTypeBody, kHeadline);
  // This label is the only place the form keeps the target folder: the folder dialog writes it,
  // and the move reads it back from the text.
  InfoLabel2->setText(QString::fromStdString(AppCore().GetInstallFolder()));
  NextRectangle1 = AddButton(card, TUIText::ButtonChangeEllipsis, false, NextText1);
  NextRectangle1->OnClick = [this] { GuardedCall([this] { NextRectangle1Click(); }); };
  rows->addStretch();
  InstallRectangle = AddButton(bottom, TUIText::Move, true, InstallLabel);
  InstallRectangle->OnClick = [this] { GuardedCall([this] { InstallRectangleClick(); }); };

  TabControl->addWidget(MakePage(VertScrollBox1, rows, bottom));
  Image1 = AddLogo(rows);
  Label4 = AddTextLabel(rows, TUIText::MovingApplicationFiles, kTypeHeadline, kHeadline);
  auto* log = new TLogCard;
  log->FillColor = kWhite;
  log->XRadius = log->YRadius = kCardRadius;
  log->setContentsMargins(20, 20, 20, 20);
  QFont logFont = log->Log->font();
  SetFontSize(logFont, kTypeSmall);
  log->Log->setFont(logFont);
  // Rectangle3 is declared as a plain TRectangle, but LayOutLog casts it to TLogCard without a
  // check, so it must go on pointing at one.
  Rectangle3 = log;
  Text4 = log->Log;
  rows->addWidget(Rectangle3);
  rows->addStretch();
  Rectangle4 = AddButton(bottom, TUIText::Back, false, Text3);
  Rectangle4->OnClick = [this] { GuardedCall([this] { Rectangle5Click(); }); };

  TabControl->addWidget(MakePage(VertScrollBox4, rows, bottom));
  LogoImage4 = AddLogo(rows);
  WelcomeLabel4 = AddTextLabel(rows, TUIText::SuccessfullyMoved, kTypeHeadline, kHeadline);
  card = AddCard(rows, InfoRectangle5);
  Label1 = AddTextLabel(card, TUIText::ApplicationFilesMoved, kTypeBody, kSecondary);
  // Where the program now is: the place to start it from.
  MovedFolderLabel = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  MovedFolderLabel->setWordWrap(true);
  MovedFolderLabel->setProperty("ztRole", "data");
  card->addWidget(MovedFolderLabel);
  Rectangle1 = AddButton(card, TUIText::CreateShortcutOnDesktop, false, Text1);
  Rectangle1->OnClick = [this] { GuardedCall([this] { Rectangle1Click(); }); };
  Rectangle2 = AddButton(card, TUIText::OpenFolder, false, Text2);
  Rectangle2->OnClick = [this] { GuardedCall([this] { Rectangle2Click(); }); };
  rows->addStretch();
  StartWorkRectangle = AddButton(bottom, TUIText::Launch, true, StartWorkLabel);
  StartWorkRectangle->OnClick = [this] { GuardedCall([this] { StartWorkRectangleClick(); }); };
  NextRectangle2 = AddButton(bottom, TUIText::Exit, false, NextText2);
  NextRectangle2->OnClick = [this] { GuardedCall([this] { NextRectangle2Click(); }); };

  SetTextWeightMediumAll({WelcomeHeaderLabel, WelcomeLabel0, Label4, WelcomeLabel4});
  ControlledScrollBox = VertScrollBox0;
  TabControl->setCurrentIndex(0);
}

TInstallForm::~TInstallForm() {
  // Destroying a std::thread that is still joinable ends the program, so the worker is joined
  // before the member goes away.
  if (FMoveThread.joinable()) FMoveThread.join();
}

// The start of the new line is taken after the line break is added: with "abc" in the log it is 4,
// and an error line of five characters colours positions 4 to 8. Lengths are counted on the
// QString, since the UTF-8 bytes of the std::string can outnumber its characters.
void TInstallForm::DoInstallAction(const std::string& text, int32_t threshold) {
  const QString line = QString::fromStdString(text);
  QString log = Text4->Text();
  if (!log.isEmpty()) log += '\n';
  const int start = int(log.size());
  Text4->SetText(log + line);
  if (threshold == kErrorKind)
    AddTextAttribute(*Text4, start, int(line.size()), Text4->font(), kErrorLineColor);
  LayOutLog();
}

void TInstallForm::SetHeaderOffset(float offset, float) { setContentsMargins(0, int(offset), 0, 0); }

void TInstallForm::LayOutLog() { static_cast<TLogCard*>(Rectangle3)->LayOut(); }

void TInstallForm::InstallRectangleClick() {
  // A second tap while the copy runs starts nothing.
  if (FMoving) return;
  // A retry starts with an empty log. The colour ranges are cleared as well, because they are
  // positions in the old text and would otherwise mark parts of the new one.
  Text4->SetText({});
  ClearTextAttributes(*Text4);
  LayOutLog();
  Rectangle4->hide();
  // A worker that has finished is still joinable until it is joined, and assigning a new thread
  // over a joinable one ends the program. The wait is short, as FMoving is already false and the
  // old worker had queued its last call.
  if (FMoveThread.joinable()) FMoveThread.join();
  FMoving = true;
  // The folder is read here and captured by value because widgets may be used only on the main
  // thread.
  const std::string folder = InfoLabel2->text().toStdString();
  // The copy may take long; the window keeps answering meanwhile.
  FMoveThread = std::thread([form = QPointer<TInstallForm>(this), folder] {
    std::string movedApp;
    std::exception_ptr error;
    // An exception that leaves a thread function ends the program, so it is carried over to the
    // main thread as an exception_ptr.
    try {
      AppCore().MoveApp(folder, movedApp);
    } catch (...) {
      error = std::current_exception();
    }
    // Queued behind the step reports, so the log is complete when it runs.
    Queue([form, movedApp, error] {
      // The queued call can outlive the form even though the destructor joins the worker, hence
      // the test of the QPointer.
      if (form) form->MoveEnded(movedApp, error);
    });
  });
  TabControl->setCurrentIndex(1);
  ControlledScrollBox = VertScrollBox1;
}

void TInstallForm::MoveEnded(const std::string& movedApp, std::exception_ptr error) {
  // Cleared before the outcome is looked at, so that a move can be started again after a failure
  // too.
  FMoving = false;
  if (error) {
    std::string message = "unknown error";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
    UI().DoInstallAction(message, kErrorKind);
    Rectangle4->show();
    return;
  }
  // Said here, from the move's own result: a failed move never reads as done.
  UI().DoInstallAction(GetUIText(TUIText::ButtonDone), 0);
  // The buttons of the result page work on this path, so it is set before that page shows. For a
  // copy at /apps/tool/run the label reads /apps/tool.
  FMovedApp = movedApp;
  MovedFolderLabel->setText(QString::fromStdString(std::filesystem::path(movedApp).parent_path().string()));
  TabControl->setCurrentIndex(2);
  ControlledScrollBox = VertScrollBox4;
}

void TInstallForm::NextRectangle1Click() {
  // The answer may arrive after the form has gone, which the QPointer catches. An empty folder
  // leaves the earlier choice in place.
  UI().ShowSelectFolder(GetUIText(TUIText::SelectingFolder), InfoLabel2->text().toStdString(),
                        [form = QPointer<TInstallForm>(this)](const std::string& folder) {
                          if (form && !folder.empty())
                            form->InfoLabel2->setText(QString::fromStdString(folder));
                        });
}

void TInstallForm::Rectangle5Click() {
  // The folder label is left alone, so the user can retry with the same folder or change it first.
  TabControl->setCurrentIndex(0);
  ControlledScrollBox = VertScrollBox0;
}

void TInstallForm::StartWorkRectangleClick() {
  // The copy is opened before this instance quits; if opening throws, Terminate is not reached and
  // the window stays.
  if (OnOpenFile) OnOpenFile(FMovedApp);
  AppCore().Terminate();
}

void TInstallForm::Rectangle2Click() {
  if (OnOpenFile) OnOpenFile(std::filesystem::path(FMovedApp).parent_path().string());
}

void TInstallForm::Rectangle1Click() {
  // Said only once the shortcut is written; a failure is shown instead.
  CreateShortcut(FMovedApp);
  UI().ShowMessage(GetUIText(TUIText::ShortcutCreated));
}

void TInstallForm::NextRectangle2Click() { AppCore().Terminate(); }

void RegisterInstallScreen() {
  RegisterScreen(TScreenSlot::Install, [] { return new TInstallForm; });
}
