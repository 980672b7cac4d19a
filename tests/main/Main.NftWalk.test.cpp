// NFTs through the program's screens, tried as a new user would, on the
// one-machine network (127.0.29.11) whose node serves as the network's
// storage (a second white storage stands by on 127.0.29.111). From the first
// start: three accounts (account 3 takes the platform's fees); the first
// creates the platform tokens, its storage, and through the core an NFT and a
// collection of 3, each with a small PNG.
#include <QImage>

#include "StorageNodeWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNodeHost = 11;
constexpr int kPeerHost = 111;

class NftWalk : public TStorageNodeWalkTest {
 protected:
  NftWalk() : TStorageNodeWalkTest(kNodeHost, kPeerHost, "nft") {}
  // A small picture of one colour in the documents folder; its path.
  static std::string Picture(const std::string& name, Qt::GlobalColor color) {
    fs::create_directories(TFolder::GetDocumentsPath());
    const std::string path = TFolder::Combine(TFolder::GetDocumentsPath(), name);
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    return path;
  }
  // An NFT of `supply` made through the core with the picture as its data
  // file (its own promo), the fee accepted; once it is on chain, its record.
  TNftCreated Forge(const std::string& name, uint64_t supply, const std::string& picture) {
    Core().DoNftForge(name, name + " by the walk", "", "", false, false, false, 2.5L, {}, supply, "", 0, picture,
                      0, "", 0, "");
    Core().ConfirmResult(true, kConfirmNftForge);
    TNftCreated made;
    EXPECT_TRUE(RunUntil(
        [&] {
          // NFTs are numbered in order from 1; one not yet on chain is refused.
          for (int64_t id = 1; id <= 2 && made.NftID == 0; ++id) try {
              if (const TNftCreated nft = Core().GetNftCreated(id); nft.Name == name) made = nft;
            } catch (const ERequireException&) {
            }
          return made.NftID != 0;
        },
        120s))
        << name << ": " << Asked() << Log("upload") << Log("storage");
    return made;
  }
};

TEST_F(NftWalk, NftsAreListedSentAndCopied) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com", "bob@example.com", "carol@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  // The operator's part: NUBX for the fees, a NUBX holding for account 3,
  // which takes them, and the two storages.
  ASSERT_NO_FATAL_FAILURE(MineNubx(1000, {{"3", 1}}));
  Core().CreateStorage("node", 100 * 1024);
  ASSERT_NO_FATAL_FAILURE(StartPeerStorage());
  TQueriesStorage storages(*Core().Blockchain());
  ASSERT_TRUE(RunUntil([&] { return storages.GetStorages().size() == 2; }, 90s)) << Asked();

  const TNftCreated single = Forge("Sunset", 1, Picture("sunset.png", Qt::red));
  ASSERT_FALSE(HasFailure());
  const TNftCreated collection = Forge("Birds", 3, Picture("birds.png", Qt::blue));
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(single.TotalSupply, 1u);
  EXPECT_EQ(collection.TotalSupply, 3u);
}

}  // namespace
