#pragma once
// One file of an NFT being created: the data file, its cover or its promo.
// Empty, it shows the limit and the buttons to choose a file (the owner binds
// them); with a file, its preview (a picture) or its name (any other file)
// and its size. It keeps what the creation request needs: the local path or
// the storage file's ID, the size and the preview. It uploads nothing.
// Main thread only.

#include <QImage>
#include <QLabel>
#include <memory>
#include <string>

#include "Frame.NftPreview.h"
#include "Queries.Storage.Types.h"
#include "UI.KitButton.h"

class TNftUploadFrame : public QWidget {
 public:
  // The height of the dashed frame: empty, and with a file.
  static constexpr int kEmptyHeight = 170;
  static constexpr int kFileHeight = 280;
  // A picture under this on both sides, or a file under this many bytes, is
  // its own preview; a larger one gets a centred crop at most this wide and high.
  static constexpr int kPreviewSide = 400;
  static constexpr int64_t kSmallFileBytes = 51200;
  // A chosen picture that announces more pixels is not decoded: it is shown
  // by name, as a file that does not decode.
  static constexpr int64_t kMaxPicturePixels = 4096 * 4096;

  explicit TNftUploadFrame(QWidget* parent = nullptr);
  ~TNftUploadFrame() override;

  TRectangle* RectFileContent;
  QWidget* ImageLayout;
  TClickRectangle* ClearButton;
  TNftPreviewFrame* PreviewFrame;
  QLabel* FileSizeLabel;
  QWidget* LayChooseFile;
  QLabel* lbChooseFile;
  TClickRectangle* RectButtonChooseInStorage;
  QLabel* lbChooseInStorage;
  TClickRectangle* RectButtonUploadNewFile;
  QLabel* lbButtonUploadNewFile;

  // The prefix of the symbol under which a stored picture is cached.
  std::string FImageName = "$NFT_FILE_";
  // The local path or the stored file's name; empty without a file.
  std::string FDataFileName;
  // The stored file's ID; 0 for a local file or none.
  int64_t FDataFileID = 0;
  int64_t FDataFileSize = 0;
  int64_t FPreviewFileID = 0;
  // The chosen picture is small enough to serve as its own preview.
  bool FPreviewIsSource = false;
  // The preview; none for a file that is not a picture, or without a file.
  std::unique_ptr<QImage> FPreview;

  void Clear();
  void ClearButtonClick() { Clear(); }
  // The limit shown while empty, in KiB.
  void SetLimitFileSize(int64_t limitKb);
  void SetImageName(const std::string& prefix) { FImageName = prefix; }
  // A file of the disk. Raises when its size cannot be read, and then leaves
  // the frame as it was.
  void SetLocalFile(const std::string& path);
  // A file of the account's storage; a picture not yet cached is asked of the
  // core and shown by name until UpdateSymbolImage brings it.
  void SetStorageFile(const Queries::TFileItem& item);
  // Takes the cached picture of `symbol` when the symbol is one of this
  // frame's (it starts with FImageName).
  void UpdateSymbolImage(const std::string& symbol);
  // Download reports, taken for the frame's own stored file only.
  void BeginDownload(int64_t fileID);
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position);
  void EndDownload(const Queries::TFileItem& item);

  bool HasPreview() const { return FPreview != nullptr; }
  // The view: the choice (empty), or the chosen file.
  bool IsEmpty() const { return !LayChooseFile->isHidden(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shows `preview` (already made) in place of what was shown.
  void ShowPreview(std::unique_ptr<QImage> preview);
  // The preview of `source` by the own-preview rule.
  void ShowPreviewOf(const QImage& source);
  void ShowFileName();
  void ShowChosen();
  // The size of the file chosen, and under a picture its name too.
  void ShowSizeLine();
  void SetContentHeight(int height);
};
