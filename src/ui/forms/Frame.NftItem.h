#pragma once
// The tile of an NFT in the NFT list: an outlined card with the NFT's picture
// and its copies badge, its name and properties, the platform and collection
// marks, an "Uploading..." badge and the "Open NFT" button. The descendants
// fill it from the three kinds of NFT record. A tile is reused for other
// records as the list scrolls: Reset, then SetData. Main thread only.

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "Frame.NftItemBar.h"
#include "Frame.NftPreview.h"
#include "Lib.UIText.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TNftItemFrame : public QWidget {
 public:
  explicit TNftItemFrame(QWidget* parent = nullptr);

  // The picture and the badge over it; a click on it opens the NFT too.
  TClickRectangle* PreviewLayout;
  TNftPreviewFrame* PreviewFrame;
  TNftItemBarFrame* BarFrame;
  QLabel* lbNftName;
  QLabel* PropertiesLabel;
  QWidget* StatusLayout;
  TImagePanel* Panel1;
  TImagePanel* Panel2;
  TRectangle* UploadingRectangle;
  QLabel* UploadingLabel;
  QWidget* ButtonLayout;
  TClickRectangle* RectButtonOpen;
  QLabel* lbButtonOpen;

  // "$NFT_" and the NFT ID; the picture's storage file.
  std::string FImageName;
  int64_t FPreviewFileID = 0;
  // The open action, given the tile.
  std::function<void(TNftItemFrame*)> FOnOpenClick;

  // The arc and the "Uploading..." badge hidden.
  void Reset();
  // Shows the cached picture when there is one.
  void UpdateImage();
  // The download events act only for the tile's picture file.
  void BeginDownload(int64_t fileID);
  void DoProcessDownloadFile(int64_t fileID, int64_t total, int64_t done);
  void EndDownload(int64_t fileID);
  // Hides the "Uploading..." badge when `nftID` is the tile's NFT.
  virtual void Uploaded(int64_t nftID);
  void RectButtonOpenClick();

 protected:
  // What every record kind shows, in the tile's order of filling.
  struct TTileData {
    int64_t NftID = 0;
    int64_t ImageFileID = 0;
    std::string Name;
    std::string Properties;
    uint64_t TotalSupply = 0;
    bool IsUploading = false;
    TUIText CopiesText = TUIText::Empty;
    uint64_t Number = 0;
    std::string DataFileName;
  };
  void Fill(const TTileData& data);
  // Where the marketplace tile puts its state frames (side paddings of 20).
  QVBoxLayout* FStates;
  // The height follows the content.
  void FitHeight();
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A part that grows or shrinks on its own (a state frame's status line)
  // asks for a new layout: the height follows it too.
  bool event(QEvent* event) override;

 private:
  QVBoxLayout* FColumn;
};
