#pragma once
// The picture of an NFT with rounded corners, or, while there is none, the
// icon of its data file's type and the file's shortened name; over it a
// progress arc while the picture's file downloads. The frame takes no clicks:
// they reach the control that embeds it.
//
// Previews of one picture at one size (the copies of an NFT in a list) share
// the scaled picture: every live preview is in one process-wide list, and a
// preview that needs a scaled picture copies it from another one of the same
// image name and size before it scales its own. Main thread only.

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "Frame.Arc.h"
#include "UI.ImagePanel.h"
#include "UI.WalletImages.h"

class TNftPreviewFrame : public QWidget {
 public:
  // The least sweep of the arc, also before anything arrived.
  static constexpr double kLeastSweep = 10;

  explicit TNftPreviewFrame(QWidget* parent = nullptr);
  ~TNftPreviewFrame() override;
  TNftPreviewFrame(const TNftPreviewFrame&) = delete;
  TNftPreviewFrame& operator=(const TNftPreviewFrame&) = delete;

  TBitmapRectangle* PreviewImage;
  // The placeholder while there is no picture: FileImage and FileNameLabel.
  QWidget* FileLayout;
  TImagePanel* FileImage;
  QLabel* FileNameLabel;
  TArcFrame* Circle;

  // The picture's name in the resources form's cache, without the
  // "wallet_emblem_" prefix ("$NFT_" and the NFT ID); redraws.
  void SetImageName(const std::string& name);
  const std::string& ImageName() const { return FImageName; }
  // A picture given directly, shown in place of the cached one; borrowed:
  // the caller keeps it alive, or clears it here before freeing it. No
  // redraw: the caller calls Update. Such a picture is never shared.
  void SetBitmap(const QImage* bitmap);
  // The data file's name: its type's icon and its shortened name.
  void SetFileName(const std::string& fileName);
  const std::string& FileName() const { return FFileName; }
  // Shows the picture (scaled to the frame) or the file placeholder.
  void Update();
  // The placeholder's room at the bottom, so that a badge over the frame
  // does not cover it.
  void SetFileBottomMargin(int margin);

  void BeginDownload();
  // Shows the arc when hidden; its sweep moves to `done`'s share of `total`,
  // never below kLeastSweep (a total of 0 included).
  void DoProcessDownloadFile(int64_t total, int64_t done);
  void EndDownload();

  // Whether the frame shows a picture (not the placeholder).
  bool ShowsPicture() const { return FBitmapFill; }
  // The scaled picture the frame holds; null when none.
  const QImage& FillBitmap() const { return FFillBitmap; }

  // Every live preview, in order of creation.
  static const std::vector<TNftPreviewFrame*>& Previews();
  // How many pictures the previews have scaled themselves so far.
  static int64_t Scalings();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ShowsSameImage(const TNftPreviewFrame& other) const;
  void AssignSharedBitmap(const QImage& picture);
  void SetFillBitmap(const QImage& bitmap);
  void ShowProgress(bool on);
  void ShortenFileName();

  std::string FImageName;
  const QImage* FBitmap = nullptr;
  std::string FFileName;
  QImage FFillBitmap;
  bool FBitmapFill = false;
};
