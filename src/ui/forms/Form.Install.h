#pragma once
// Shown instead of everything else when the program runs from the Downloads
// folder (or was started with "move"): proposes a folder, copies the program
// there on a worker while the steps appear in a log, then offers to launch
// the copy, show its folder, put a shortcut on the desktop or quit.
// Three pages: the offer, the progress and the result.

#include <QLabel>
#include <QStackedWidget>
#include <functional>
#include <string>
#include <thread>

#include "Frame.Text.h"
#include "Frame.UpdateVersion.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TInstallForm : public TBaseForm, public IShowFormHandler, public IInstallForm {
 public:
  TInstallForm();
  // Waits for a move still running.
  ~TInstallForm() override;
  TInstallForm(const TInstallForm&) = delete;
  TInstallForm& operator=(const TInstallForm&) = delete;

  TRectangle* MainRectangle;
  QStackedWidget* TabControl;
  // The offer.
  TScrollBox* VertScrollBox0;
  TImagePanel* LogoImage0;
  QLabel* WelcomeHeaderLabel;
  QLabel* WelcomeLabel0;
  TRectangle* InfoRectangle0;
  TTextFrame* TextFrame3;
  QLabel* InfoLabel1;
  QLabel* InfoLabel2;  // the target folder
  TClickRectangle* NextRectangle1;
  QLabel* NextText1;
  TClickRectangle* InstallRectangle;
  QLabel* InstallLabel;
  // The progress.
  TScrollBox* VertScrollBox1;
  TImagePanel* Image1;
  QLabel* Label4;
  TRectangle* Rectangle3;
  TText* Text4;  // the log
  TClickRectangle* Rectangle4;
  QLabel* Text3;
  // The result.
  TScrollBox* VertScrollBox4;
  TImagePanel* LogoImage4;
  QLabel* WelcomeLabel4;
  TRectangle* InfoRectangle5;
  QLabel* Label1;
  QLabel* MovedFolderLabel;  // the folder the program was moved to
  TClickRectangle* Rectangle1;
  QLabel* Text1;
  TClickRectangle* Rectangle2;
  QLabel* Text2;
  TClickRectangle* StartWorkRectangle;
  QLabel* StartWorkLabel;
  TClickRectangle* NextRectangle2;
  QLabel* NextText2;

  // The path of the copy, once moved.
  std::string FMovedApp;
  // Hand a file, a folder or a link to the desktop; tests record them instead.
  std::function<void(const std::string& path)> OnOpenFile;
  std::function<void(const std::string& url)> OnOpenURL;

  // IInstallForm: one line appended to the log; `threshold` 1 makes it an
  // error line, in red. Main thread (the UI core brings it there).
  void DoInstallAction(const std::string& text, int32_t threshold) override;
  // IShowFormHandler: the banner's offset becomes the top padding.
  void SetHeaderOffset(float offset, float bandHeight) override;
  void SetNetworkColors(uint32_t, uint32_t) override {}

  void InstallRectangleClick();
  void NextRectangle1Click();
  void Rectangle5Click();
  void StartWorkRectangleClick();
  void Rectangle2Click();
  void Rectangle1Click();
  void NextRectangle2Click();

 private:
  // The end of the worker, on the main thread: the result page, or the
  // failure in the log and the Back button.
  void MoveEnded(const std::string& movedApp, std::exception_ptr error);
  void LayOutLog();

  std::thread FMoveThread;
  bool FMoving = false;
};

void RegisterInstallScreen();
