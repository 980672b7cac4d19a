/*
 * Checks how a list of stored files is ordered, filtered by the search field and picked from by a
 * tap. SetFiles only takes the files; the rows appear once the event loop has run, so each test
 * processes events before it searches or taps.
 */
#include "Frame.StorageFilesList.h"

#include "StorageTestSupport.h"

namespace {

class StorageFilesListTest : public StorageFormsTest {
 protected:
  void SetUp() override {
    StorageFormsTest::SetUp();
    Window.resize(346, 614);
    // Window deletes the frame as its child, so the fixture does not.
    Frame = new TStorageFilesListFrame(&Window);
    Frame->setGeometry(Window.rect());
    Frame->FOnItemClick = [this](TStorageFilesListFrame* sender) {
      Picked.push_back(sender->GetSelectedFile());
    };
    Window.show();
  }
  // The names shown, top to bottom, and whether each draws its divider.
  std::vector<std::pair<std::string, bool>> Shown() const {
    std::vector<std::pair<std::string, bool>> shown;
    // Rows can hold rows the filter has hidden, so visibility is asked for each one.
    for (TFileItemFrame* row : Frame->Rows())
      if (row->isVisibleTo(Frame))
        shown.emplace_back(row->TagString.toStdString(), row->Divider->isVisibleTo(row));
    return shown;
  }

  QWidget Window;
  TStorageFilesListFrame* Frame = nullptr;
  std::vector<Queries::TFileItem> Picked;
};

TEST_F(StorageFilesListTest, TheFilesComeNewestFirstAfterTheCallAndTheFilterKeepsTheLastDividerOff) {
  // The third argument orders the files: 30, 20, 10 puts report.pdf first. "PDF" also finds
  // notes.txt through its text "a pdf inside", so case is ignored and more than the name is
  // searched.
  Frame->SetFiles({StoredFile(1, "old.txt", 10), StoredFile(2, "report.pdf", 30),
                   StoredFile(3, "notes.txt", 20, 10, 7, "a pdf inside")});
  EXPECT_TRUE(Frame->Rows().empty());
  QCoreApplication::processEvents();
  const struct {
    QString Search;
    std::vector<std::pair<std::string, bool>> Shown;
  } cases[] = {
      {"", {{"report.pdf", true}, {"notes.txt", true}, {"old.txt", false}}},
      {"PDF", {{"report.pdf", true}, {"notes.txt", false}}},
      {"nothing", {}},
      {"", {{"report.pdf", true}, {"notes.txt", true}, {"old.txt", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Search.toStdString());
    TypeText(Frame->edtSearch, c.Search);
    EXPECT_EQ(Shown(), c.Shown);
  }
  Frame->SetFiles({});
  QCoreApplication::processEvents();
  EXPECT_TRUE(Shown().empty());
}

TEST_F(StorageFilesListTest, ATapAfterFilteringReturnsThatRowsFile) {
  Frame->SetFiles({StoredFile(1, "a.txt", 10), StoredFile(2, "b.pdf", 30), StoredFile(3, "c.pdf", 20)});
  QCoreApplication::processEvents();
  TypeText(Frame->edtSearch, "PDF");
  std::vector<TFileItemFrame*> rows;
  for (TFileItemFrame* row : Frame->Rows())
    if (row->isVisibleTo(Frame)) rows.push_back(row);
  ASSERT_EQ(rows.size(), 2u);
  // The second visible row is c.pdf (20, after 30), while the second file given was b.pdf; a
  // lookup by position in the given list would return the wrong one.
  Tap(rows[1]);
  ASSERT_EQ(Picked.size(), 1u);
  EXPECT_EQ(Picked[0].FileID, 3);
  EXPECT_EQ(Frame->GetSelectedFile().FileName, "c.pdf");
}

}  // namespace
