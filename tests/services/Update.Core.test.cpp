#include "Update.Core.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCoreDouble.h"
#include "Crypto.Base64.h"
#include "HttpsTestServer.h"
#include "Lib.Folders.h"
#include "Lib.PlainMainLoop.h"
#include "Lib.UIText.h"
#include "TempFolder.h"
#include "Update.Package.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// Freed memory waits in the sanitizer's quarantine (256 MiB by default), which
// would hide whether a download holds the package in memory.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
#endif

namespace {

using namespace std::chrono_literals;

constexpr char kKey[] = "linux-desktop-x64";

// A signing key of the publisher, made for the test.
class TPublisher {
 public:
  TPublisher() : FKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")) {}
  ~TPublisher() { EVP_PKEY_free(FKey); }
  std::string PublicKey() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, FKey);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, size_t(size));
    BIO_free(bio);
    return pem;
  }
  std::string Sign(const std::string& text) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t size = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, FKey);
    EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    TBytes sign(size);
    EVP_DigestSign(ctx, sign.data(), &size, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EVP_MD_CTX_free(ctx);
    sign.resize(size);
    return EncodeBase64(sign, false);
  }

 private:
  EVP_PKEY* FKey;
};

// A zip archive of the given entries: a name ending in "/" is a folder, one
// ending in "@" a link to its content, one ending in "=" a file stored as it is.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::string file = MakeTempFolder("zip") + "/package.zip";
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [rawName, content] : entries) {
    const bool link = !rawName.empty() && rawName.back() == '@';
    const bool stored = !rawName.empty() && rawName.back() == '=';
    const std::string name = link || stored ? rawName.substr(0, rawName.size() - 1) : rawName;
    if (name.back() == '/') {
      zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    zip_source_t* source = zip_source_buffer(archive, strdup(content.c_str()), content.size(), 1);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    if (link)
      zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u << 16));
  }
  zip_close(archive);
  const std::string bytes = ReadFile(file);
  fs::remove_all(fs::path(file).parent_path());
  return bytes;
}

std::string Sha256Signed(const TPublisher& publisher, const std::string& version, const std::string& bytes) {
  const std::string file = MakeTempFolder("sig") + "/p";
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string sign = publisher.Sign(PackageSignedText(kKey, version, file));
  fs::remove_all(fs::path(file).parent_path());
  return sign;
}

class TUpdateAppCore : public TAppCoreDouble {
 public:
  void HandleException(const std::exception& e) override {
    Events.push_back(std::string("error: ") + e.what());
  }
  void SetAvailableUpdate(const std::string& version, const std::string& description, TDateTime) override {
    Events.push_back("available " + version + " " + description);
  }
  void CancelUpdate() override { Events.push_back("cancel"); }
  void Terminate() override { Events.push_back("terminate"); }
  std::vector<std::string> Events;
};

class UpdateTest : public ::testing::Test {
 protected:
  UpdateTest() : Server(Folder.Path() + "/ca.pem") {
    fs::create_directories(AppFolder());
    fs::create_directories(Downloads());
    std::ofstream(AppPath()) << "#!/bin/sh\necho old\n";
    fs::permissions(AppPath(), fs::perms(0755));
    Settings.ManifestURL = Server.BaseURL() + "/updates.json";
    Settings.PackageHost = Server.Host();
    Settings.PackageUser = "updater";
    Settings.PackagePassword = "pw-of-11-ch";
    Settings.PublisherKey = Publisher.PublicKey();
    Settings.CAFile = Folder.Path() + "/ca.pem";
    Settings.AppPath = AppPath();
    Settings.AppVersion = "1.2";
    Settings.DownloadsPath = Downloads();
    Reports.ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
    Reports.StartProgram = [this](const std::vector<std::string>& argv) { Started.push_back(argv.at(0)); };
    Reports.DoInstallAction = [this](const std::string& text, int32_t code) { Actions.push_back(text); };
  }

  std::string AppFolder() const { return Folder.Path() + "/app"; }
  std::string AppPath() const { return AppFolder() + "/zentalor"; }
  std::string Downloads() const { return Folder.Path() + "/Downloads"; }
  std::unique_ptr<TUpdateCore> NewCore() { return std::make_unique<TUpdateCore>(Settings, Core, Reports); }

  // Publishes `version` of `package` signed as `signedVersion`.
  void Publish(const std::string& version, const std::string& package, const std::string& signature,
               const std::string& path = "/dl/zentalor-new.zip") {
    Server.SetAnswer("/updates.json", {200, "OK",
                                       R"({"linux-desktop-x64":{"path":")" + Server.BaseURL() + path +
                                           R"(","version":")" + version + R"(","timestamp":1765000000,)" +
                                           R"("description":"Fixes","signature":")" + signature + R"("}})"});
    Server.SetAnswer(path, {200, "OK", package});
  }
  std::string NewProgram() const { return MakeZip({{"zentalor", "#!/bin/sh\necho new\n"}}); }
  bool Idle(TUpdateCore& update) {
    return Pump([&] { return !update.JobRunning(); });
  }
  // Runs the loop until `done` holds, also when it waits for another thread
  // than the main one.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!Loop.RunUntil(done, 10ms))
      if (std::chrono::steady_clock::now() > end) return false;
    return true;
  }

  TPlainMainLoop Loop;
  TTempFolder Folder{"update"};
  THttpsTestServer Server;
  TPublisher Publisher;
  TUpdateSettings Settings;
  TUpdateReports Reports;
  TUpdateAppCore Core;
  std::vector<std::string> Messages, Started, Actions;
};

TEST_F(UpdateTest, AChecksFailuresAreReportedWithTheirTexts) {
  const struct {
    const char* Case;
    int Status;
    std::string Body, Message;
  } cases[] = {
      {"status", 404, "", "impossible to get updates: Not Found"},
      {"no package", 200, R"({"macos-desktop-x64-stage":{}})",
       "impossible to get updates: unknown package \"linux-desktop-x64\""},
      {"no path", 200, R"({"linux-desktop-x64":{"version":"2","timestamp":1}})",
       "impossible to get updates: package path is not defined"},
  };
  auto update = NewCore();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Core.Events.clear();
    Server.SetAnswer("/updates.json", {c.Status, c.Status == 200 ? "OK" : "Not Found", c.Body});
    update->DoGetUpdatesSync(false);
    EXPECT_EQ(Core.Events, std::vector<std::string>{"error: " + c.Message});
    EXPECT_EQ(update->CheckInterval(), kUpdateCheckIntervalMs);
  }
  // Silent checks report nothing.
  Core.Events.clear();
  update->DoGetUpdatesSync(true);
  EXPECT_TRUE(Core.Events.empty());
}

TEST_F(UpdateTest, AServerOfAnUntrustedAuthorityIsRefused) {
  Publish("2.0", NewProgram(), "");
  THttpsTestServer other(Folder.Path() + "/other-ca.pem");  // another authority, not trusted
  Settings.ManifestURL = other.BaseURL() + "/updates.json";
  auto update = NewCore();
  update->DoGetUpdatesSync(false);
  ASSERT_EQ(Core.Events.size(), 1u);
  EXPECT_EQ(Core.Events[0].rfind("error: impossible to get updates: ", 0), 0u) << Core.Events[0];
  EXPECT_EQ(other.Requests(), 0);
}

TEST_F(UpdateTest, ANewerVersionIsAnnouncedAndTheTimerSlowsDown) {
  auto update = NewCore();
  EXPECT_FALSE(update->CheckTimerEnabled());
  Publish("1.2.0", NewProgram(), "");
  update->DoGetUpdatesAsync(true);
  ASSERT_TRUE(Idle(*update));
  EXPECT_TRUE(Core.Events.empty());
  EXPECT_TRUE(update->CheckTimerEnabled());
  EXPECT_EQ(update->CheckInterval(), kUpdateCheckIntervalMs);

  Publish("1.2.7", NewProgram(), "");  // 1.2 is 1.2.0: 1.2.7 is newer
  update->DoGetUpdatesAsync(true);
  ASSERT_TRUE(Idle(*update));
  EXPECT_EQ(Core.Events, std::vector<std::string>{"available 1.2.7 Fixes"});
  EXPECT_EQ(update->CheckInterval(), kUpdateKnownVersionIntervalMs);

  Publish("1.1", NewProgram(), "");  // older: not offered, but a different version all the same
  update->DoGetUpdatesAsync(true);
  ASSERT_TRUE(Idle(*update));
  EXPECT_EQ(Core.Events.size(), 1u);
  EXPECT_EQ(update->CheckInterval(), kUpdateKnownVersionIntervalMs);
}

// The new program really starts, with this one's arguments, and goes on only
// once this one has ended (here: released it), when the data folder's lock and
// the ports are free.
TEST_F(UpdateTest, ASignedPackageReplacesTheProgramAndStartsItToRunAfterThisOne) {
  Reports.StartProgram = nullptr;  // really started
  Settings.Arguments = {"move", "two words"};
  std::ofstream(AppPath()) << "#!/bin/sh\necho old\n";
  const std::string state = Folder.Path() + "/state", marker = Folder.Path() + "/started";
  std::ofstream(state) << "running";
  // The new program waits for the end of this one on descriptor 3.
  const std::string program =
      MakeZip({{"zentalor", "#!/bin/sh\ncat <&3 >/dev/null 2>&1\necho \"$(cat '" + state + "') $#: $*\" > '" +
                                marker + ".part'\nmv '" + marker + ".part' '" + marker + "'\n"}});
  Publish("2.0", program, Sha256Signed(Publisher, "2.0", program));
  fs::remove_all(Downloads());  // made when needed
  auto update = NewCore();
  update->DoSwitchNetwork("testnet", nullptr);
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !Core.Events.empty() && Core.Events.back() == "cancel"; }));
  EXPECT_EQ(Core.Events, (std::vector<std::string>{"available 2.0 Fixes", "terminate", "cancel"}));
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(ReadFile(AppPath() + ".old"), "#!/bin/sh\necho old\n");
  EXPECT_NE(ReadFile(AppPath()).find("cat <&3"), std::string::npos);
  EXPECT_EQ(fs::status(AppPath()).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_FALSE(fs::exists(AppPath() + ".new"));
  EXPECT_EQ(update->DownloadPackage(), Downloads() + "/zentalor-new.zip");
  EXPECT_FALSE(fs::exists(update->DownloadPackage() + ".part"));

  // This program ends: its state is what the new one sees once it goes on.
  std::ofstream(state) << "ended";
  ReleaseStartedPrograms();
  ASSERT_TRUE(Pump([&] { return fs::exists(marker); }));
  EXPECT_EQ(ReadFile(marker), "ended 3: move two words --after-update\n");

  // The new program removes the old one when it starts.
  auto next = NewCore();
  next->DoLaunch();
  EXPECT_FALSE(fs::exists(AppPath() + ".old"));
}

// The wait of a program an update started: until the descriptor reaches its
// end, or the bound; without the argument there is none.
TEST(UpdatedProgram, WaitsForThePreviousProgramOnlyWhenToldAndBounded) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::vector<std::string> arguments = {"move", kAfterUpdateArgument};
  ::close(ends[1]);
  EXPECT_TRUE(WaitForPreviousProgram(arguments, 10000, ends[0]));
  EXPECT_EQ(arguments, std::vector<std::string>{"move"});

  ASSERT_EQ(::pipe(ends), 0);
  arguments = {kAfterUpdateArgument};
  EXPECT_FALSE(WaitForPreviousProgram(arguments, 50, ends[0])) << "the previous program still runs";
  EXPECT_TRUE(arguments.empty());
  ::close(ends[1]);

  arguments = {"x"};
  EXPECT_TRUE(WaitForPreviousProgram(arguments, 0, -1));
  EXPECT_EQ(arguments, std::vector<std::string>{"x"});
}

// A package whose one file is stored rather than deflated installs as well.
TEST_F(UpdateTest, AStoredProgramIsInstalledToo) {
  Settings.Arguments = {"a"};
  const std::string program = MakeZip({{"zentalor=", "#!/bin/sh\necho stored\n"}});
  Publish("2.0", program, Sha256Signed(Publisher, "2.0", program));
  std::vector<std::string> argv;
  Reports.StartProgram = [&](const std::vector<std::string>& started) { argv = started; };
  auto update = NewCore();
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !argv.empty() || !Messages.empty(); }));
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(ReadFile(AppPath()), "#!/bin/sh\necho stored\n");
  EXPECT_EQ(argv, (std::vector<std::string>{AppPath(), "a", kAfterUpdateArgument}));
}

// Another user who may rename a folder above the program's may swap the
// program's folder between the check and the unpack: every folder up to the
// root counts, a shared one with the sticky bit (as /tmp) excepted.
TEST(UpdatePackage, AFolderAboveTheProgramsThatOthersMayWriteCountsToo) {
  const TTempFolder root;
  const struct {
    const char* Case;
    fs::perms Above;
    bool Refused;
  } cases[] = {
      {"everyone may write a folder above", fs::perms(0777), true},
      {"the group may write a folder above", fs::perms(0775), true},
      {"a shared folder above with the sticky bit", fs::perms(01777), false},
      {"a folder above only its owner may write", fs::perms(0755), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path above = fs::path(root.Path()) / std::to_string(++n);
    const fs::path program = above / "a" / "bin" / "zentalor";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(above, c.Above);
    EXPECT_EQ(OthersMayWriteFolderOf(program.string()), c.Refused) << c.Case;
    // Also when the path names a folder above through a link of its own.
    const fs::path link = fs::path(root.Path()) / ("link" + std::to_string(n));
    fs::create_directory_symlink(above / "a", link);
    EXPECT_EQ(OthersMayWriteFolderOf((link / "bin" / "zentalor").string()), c.Refused) << c.Case;
  }
}

// A link of another user's on the way may be pointed elsewhere during the
// install, into a folder of that user's, whoever owns the folder it names now.
TEST(UpdatePackage, ALinkOfAnotherUserOnTheWayCounts) {
  if (::geteuid() != 0) GTEST_SKIP() << "only where the suite may give files away";
  const TTempFolder root;
  const fs::path shared = fs::path(root.Path()) / "shared";
  const fs::path program = fs::path(root.Path()) / "own" / "bin" / "zentalor";
  fs::create_directories(shared);
  fs::create_directories(program.parent_path());
  std::ofstream(program) << "#!/bin/sh\n";
  fs::permissions(shared, fs::perms(01777));
  const struct {
    const char* Case;
    uid_t LinkOwner;
    bool Refused;
  } cases[] = {
      {"a link of this user's in a shared folder", ::geteuid(), false},
      {"a link of another user's in a shared folder", 65534, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path link = shared / ("app" + std::to_string(++n));
    fs::create_directory_symlink(program.parent_path().parent_path(), link);
    ASSERT_EQ(::lchown(link.c_str(), c.LinkOwner, c.LinkOwner), 0);
    EXPECT_EQ(OthersMayWriteFolderOf((link / "bin" / "zentalor").string()), c.Refused) << c.Case;
  }
}

// The new program takes the running one's mode, never more: no set-user-ID
// or set-group-ID, writable by its owner alone, and nothing without a program.
TEST(UpdatePackage, TheNewProgramTakesNoMoreThanTheRunningOnesMode) {
  const TTempFolder root;
  const std::string package = root.Path() + "/package.zip";
  std::ofstream(package, std::ios::binary) << MakeZip({{"zentalor", "#!/bin/sh\necho new\n"}});
  const std::string app = root.Path() + "/zentalor";
  const struct {
    const char* Case;
    int Running, New;
  } cases[] = {
      {"an ordinary program", 0755, 0755},
      {"a program only its owner may run", 0700, 0700},
      {"set-user-ID and set-group-ID", 06755, 0755},
      {"writable by the group and everyone", 0777, 0755},
  };
  for (const auto& c : cases) {
    std::ofstream(app) << "#!/bin/sh\necho old\n";
    ASSERT_EQ(::chmod(app.c_str(), mode_t(c.Running)), 0);
    UnpackExecutable(package, app);
    struct stat info {};
    ASSERT_EQ(::stat((app + ".new").c_str(), &info), 0) << c.Case;
    EXPECT_EQ(info.st_mode & 07777, mode_t(c.New)) << c.Case;
    ReplaceExecutable(app);
    EXPECT_EQ(ReadFile(app), "#!/bin/sh\necho new\n") << c.Case;
    fs::remove(app + ".old");
  }
  fs::remove(app);
  EXPECT_THROW(UnpackExecutable(package, app), EInOutError);
  EXPECT_FALSE(fs::exists(app + ".new"));
}

TEST_F(UpdateTest, AProgramInAFolderOthersMayWriteIsNotReplacedButOfferedAMove) {
  std::vector<std::string> offers;
  Reports.OfferMove = [&](const std::string& text) { offers.push_back(text); };
  const struct {
    const char* Case;
    fs::perms Mode;
    bool OwnedByAnother;  // only where the suite may give files away
  } cases[] = {
      {"everyone may write", fs::perms(0777), false},
      {"a shared folder with the sticky bit", fs::perms(01777), false},
      {"the group may write", fs::perms(0775), false},
      {"another user owns it", fs::perms(0755), true},
  };
  const std::string program = NewProgram();
  Publish("2.0", program, Sha256Signed(Publisher, "2.0", program));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    if (c.OwnedByAnother && ::geteuid() != 0) continue;
    fs::permissions(AppFolder(), c.Mode);
    if (c.OwnedByAnother) {
      ASSERT_EQ(::chown(AppFolder().c_str(), 65534, 65534), 0);
    }
    offers.clear();
    auto update = NewCore();
    update->DoStartUpdate(false, false);
    ASSERT_TRUE(Pump([&] { return !update->JobRunning() && !offers.empty(); }));
    EXPECT_EQ(offers, std::vector<std::string>{GetUIText(TUIText::SharedProgramFolder)});
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(ReadFile(AppPath()), "#!/bin/sh\necho old\n");
    // Nothing was unpacked beside the program.
    EXPECT_EQ(std::distance(fs::directory_iterator(AppFolder()), {}), 1);
    EXPECT_TRUE(Started.empty());
    EXPECT_THROW(UnpackExecutable(update->DownloadPackage(), AppPath()), EInOutError);
    if (c.OwnedByAnother) {
      ASSERT_EQ(::chown(AppFolder().c_str(), 0, 0), 0);
    }
  }
  // The folder the user alone may write takes the update.
  offers.clear();
  fs::permissions(AppFolder(), fs::perms(0755));
  auto update = NewCore();
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !Started.empty(); }));
  EXPECT_EQ(ReadFile(AppPath()), "#!/bin/sh\necho new\n");
  EXPECT_TRUE(offers.empty());
}

TEST_F(UpdateTest, OnlyAPackageThePublisherSignedIsInstalled) {
  const std::string package = NewProgram();
  TPublisher stranger;
  std::string changed = package;
  changed[changed.size() / 2] ^= 1;
  const struct {
    const char* Case;
    std::string Package, Signature;
  } cases[] = {
      {"unsigned", package, ""},
      {"another key", package, Sha256Signed(stranger, "2.0", package)},
      {"relabelled version", package, Sha256Signed(Publisher, "1.9", package)},
      {"one byte changed", changed, Sha256Signed(Publisher, "2.0", package)},
      {"not Base64", package, "@@@"},
  };
  auto update = NewCore();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Messages.clear();
    Publish("2.0", c.Package, c.Signature);
    update->DoStartUpdate(false, false);
    ASSERT_TRUE(Pump([&] { return !update->JobRunning() && !Messages.empty(); }));
    EXPECT_EQ(Messages, std::vector<std::string>{"package not installed"});
    EXPECT_FALSE(fs::exists(update->DownloadPackage()));  // a failing package is not kept
    EXPECT_EQ(ReadFile(AppPath()), "#!/bin/sh\necho old\n");
    EXPECT_TRUE(Started.empty());
  }
}

TEST_F(UpdateTest, WithoutAPublisherKeyUpdatesAreAnnouncedButNeverInstalled) {
  Settings.PublisherKey.clear();
  const std::string package = NewProgram();
  Publish("2.0", package, Sha256Signed(Publisher, "2.0", package));
  auto update = NewCore();
  update->DoGetUpdatesSync(true);
  EXPECT_EQ(Core.Events, std::vector<std::string>{"available 2.0 Fixes"});
  update->DoStartUpdate(true, false);
  EXPECT_FALSE(update->JobRunning());
  EXPECT_EQ(Core.Events,
            (std::vector<std::string>{"available 2.0 Fixes",
                                      "error: updates cannot be installed: no publisher key is configured",
                                      "cancel"}));
  EXPECT_EQ(Server.Requests(), 1);
}

TEST_F(UpdateTest, PackagesThatAreNotOneProgramLeaveTheOldOneUntouched) {
  const struct {
    const char* Case;
    std::vector<std::pair<std::string, std::string>> Entries;
  } cases[] = {
      {"two entries", {{"zentalor", "new"}, {"readme", "x"}}},
      {"another name", {{"other", "new"}}},
      {"a folder", {{"zentalor/", ""}, {"zentalor/x", "new"}}},
      {"escaping name", {{"../zentalor", "new"}}},
      {"a link", {{"zentalor@", "/bin/sh"}}},
  };
  auto update = NewCore();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Messages.clear();
    const std::string package = MakeZip(c.Entries);
    Publish("2.0", package, Sha256Signed(Publisher, "2.0", package));
    update->DoStartUpdate(false, false);
    ASSERT_TRUE(Pump([&] { return !update->JobRunning() && !Messages.empty(); }));
    EXPECT_EQ(Messages, std::vector<std::string>{"package not installed"});
    EXPECT_EQ(ReadFile(AppPath()), "#!/bin/sh\necho old\n");
    EXPECT_FALSE(fs::exists(AppPath() + ".new"));
    EXPECT_FALSE(fs::exists(AppPath() + ".old"));
    EXPECT_FALSE(fs::exists(Folder.Path() + "/zentalor"));
    EXPECT_TRUE(Started.empty());
  }
}

TEST_F(UpdateTest, ThePackageFromAltIsFetchedWithTheCredentialOfThePackageHostOnly) {
  const std::string package = NewProgram();
  const std::string signature = Sha256Signed(Publisher, "2.0", package);
  Server.SetAnswer("/dl/mirror.zip", {200, "OK", package});
  Server.SetAnswer(
      "/updates.json",
      {200, "OK",
       R"({"linux-desktop-x64":{"path":")" + Server.BaseURL() + R"(/dl/p.zip","alt":")" + Server.BaseURL() +
           R"(/dl/mirror.zip","version":"2.0","timestamp":1,"signature":")" + signature + R"("}})"});
  // The package host is another one: the mirror gets no credential.
  Settings.PackageHost = "127.0.0.1:1";
  auto update = NewCore();
  update->DoStartUpdate(false, true);
  ASSERT_TRUE(Pump([&] { return !Started.empty(); }));
  ASSERT_EQ(Server.Seen().size(), 2u);
  EXPECT_EQ(Server.Seen()[1].Path, "/dl/mirror.zip");
  EXPECT_EQ(Server.Seen()[1].Header("Authorization"), "");

  // From the package host itself the credential goes along, never with the manifest.
  fs::remove(AppPath() + ".old");
  Settings.PackageHost = Server.Host();
  update = NewCore();
  update->DoStartUpdate(false, true);
  ASSERT_TRUE(Pump([&] { return Started.size() == 2; }));
  ASSERT_EQ(Server.Seen().size(), 4u);
  EXPECT_EQ(Server.Seen()[3].Path, "/dl/mirror.zip");
  EXPECT_EQ(Server.Seen()[3].Header("Authorization"), "Basic dXBkYXRlcjpwdy1vZi0xMS1jaA==");
  EXPECT_EQ(Server.Seen()[2].Header("Authorization"), "");
}

TEST_F(UpdateTest, AnUnchangedPackageIsNotFetchedAgainButStillChecked) {
  const std::string package = NewProgram();
  Publish("2.0", package, Sha256Signed(Publisher, "2.0", package));
  const std::string local = Downloads() + "/zentalor-new.zip";
  std::ofstream(local, std::ios::binary) << package;
  const utimbuf times{1797328800, 1797328800};  // Tue, 15 Dec 2026 10:00:00 GMT
  ::utime(local.c_str(), &times);
  Server.SetHandler("/dl/zentalor-new.zip", [](const THttpsTestServer::TRequest& request) {
    return request.Header("If-Modified-Since") == "Tue, 15 Dec 2026 10:00:00 GMT"
               ? THttpsTestServer::TAnswer(304, "Not Modified", "")
               : THttpsTestServer::TAnswer(500, "Wrong Header", "");
  });
  auto update = NewCore();
  update->DoStartUpdate(false, true);
  ASSERT_TRUE(Pump([&] { return !Started.empty(); }));
  EXPECT_EQ(Core.Events, (std::vector<std::string>{"available 2.0 Fixes", "terminate"}));

  // The kept file is checked like a fresh one.
  fs::rename(AppPath() + ".old", AppPath());
  std::ofstream(local, std::ios::binary) << package << "tail";
  ::utime(local.c_str(), &times);
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !Messages.empty(); }));
  EXPECT_EQ(Messages, std::vector<std::string>{"package not installed"});
  EXPECT_EQ(Started.size(), 1u);
}

TEST_F(UpdateTest, CancellingADownloadSavesAndInstallsNothing) {
  const std::string package = NewProgram() + std::string(4000, 'x');
  Publish("2.0", package, Sha256Signed(Publisher, "2.0", package));
  Server.SetAnswer("/dl/zentalor-new.zip", {200, "OK", package, 100, 20ms});
  int progress = 0;
  Reports.DoReceiveUpdate = [&](int64_t length, int64_t read, bool& abort) {
    EXPECT_EQ(length, int64_t(package.size()));
    ++progress;
  };
  auto update = NewCore();
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return progress > 2; }));
  const auto start = std::chrono::steady_clock::now();
  update->DoCancelUpdate();
  ASSERT_TRUE(Idle(*update));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(Core.Events, (std::vector<std::string>{"available 2.0 Fixes", "cancel"}));
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(fs::exists(update->DownloadPackage()));
  EXPECT_FALSE(fs::exists(update->DownloadPackage() + ".part"));
  EXPECT_TRUE(Started.empty());
  EXPECT_TRUE(update->CheckTimerEnabled());
}

TEST_F(UpdateTest, DestructionEndsADownloadWithinASecond) {
  const std::string package(100000, 'x');
  Publish("2.0", package, "x");
  Server.SetAnswer("/dl/zentalor-new.zip", {200, "OK", package, 100, 20ms});
  auto update = NewCore();
  update->DoStartUpdate(false, true);
  ASSERT_TRUE(Pump([&] { return Server.Requests() == 2; }));
  std::this_thread::sleep_for(50ms);
  const auto start = std::chrono::steady_clock::now();
  update.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  Loop.ProcessMessages();
  EXPECT_EQ(Core.Events, std::vector<std::string>{"available 2.0 Fixes"});
  EXPECT_FALSE(fs::exists(Downloads() + "/zentalor-new.zip"));
}

TEST_F(UpdateTest, ALargePackageStreamsToDiskWithoutBeingHeldInMemory) {
  constexpr int64_t kSize = 64 * 1024 * 1024;
  THttpsTestServer::TAnswer answer;
  answer.PatternSize = kSize;
  answer.PieceSize = 256 * 1024;
  const std::string patternFile = Folder.Path() + "/pattern";
  {
    std::ofstream out(patternFile, std::ios::binary);
    std::string piece(1 << 20, '\0');
    for (int64_t at = 0; at < kSize; at += int64_t(piece.size())) {
      THttpsTestServer::FillPattern(at, piece.data(), piece.size());
      out << piece;
    }
  }
  const std::string signature = Publisher.Sign(PackageSignedText(kKey, "2.0", patternFile));
  fs::remove(patternFile);
  Publish("2.0", "", signature, "/dl/big.zip");
  Server.SetAnswer("/dl/big.zip", answer);
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  auto update = NewCore();
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !Messages.empty(); }, 60s));
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  // Signed, so kept; not a zip, so not installed.
  EXPECT_EQ(Messages, std::vector<std::string>{"package not installed"});
  EXPECT_EQ(fs::file_size(Downloads() + "/big.zip"), uint64_t(kSize));
  // Held in memory, the package alone would add 64 MiB.
  EXPECT_LT((after.ru_maxrss - before.ru_maxrss) * 1024, kSize / 2);
}

TEST_F(UpdateTest, ThePackageSizeIsBounded) {
  Settings.MaxPackageSize = 1000;
  Publish("2.0", std::string(1001, 'x'), "x");
  auto update = NewCore();
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !update->JobRunning() && Core.Events.size() >= 2; }));
  EXPECT_EQ(Core.Events.at(1), "error: impossible to download update: answer too large");
  EXPECT_FALSE(fs::exists(Downloads() + "/zentalor-new.zip.part"));
}

TEST_F(UpdateTest, EqualOrOlderVersionsAreOnlyDownloadedWhenForced) {
  const std::string package = NewProgram();
  Publish("1.2.0", package, Sha256Signed(Publisher, "1.2.0", package));
  auto update = NewCore();
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !Messages.empty(); }));
  EXPECT_EQ(Messages, std::vector<std::string>{GetUIText(TUIText::NoUpdatesAvailable)});
  Messages.clear();
  Publish("1.1", package, Sha256Signed(Publisher, "1.1", package));
  update->DoStartUpdate(false, false);
  ASSERT_TRUE(Pump([&] { return !Messages.empty(); }));
  EXPECT_EQ(Messages, std::vector<std::string>{GetUIText(TUIText::VersionNewerThanPublished)});
  update->DoStartUpdate(true, true);
  ASSERT_TRUE(Pump([&] { return !Started.empty(); }));
}

TEST_F(UpdateTest, AStartDuringACheckDownloadsAfterIt) {
  const std::string package = NewProgram();
  Publish("2.0", package, Sha256Signed(Publisher, "2.0", package));
  Server.SetAnswer("/updates.json",
                   {200, "OK",
                    R"({"linux-desktop-x64":{"path":")" + Server.BaseURL() +
                        R"(/dl/zentalor-new.zip","version":"2.0","timestamp":1,"signature":")" +
                        Sha256Signed(Publisher, "2.0", package) + R"("}})",
                    16, 10ms});
  auto update = NewCore();
  update->DoGetUpdatesAsync(true);
  update->DoGetUpdatesAsync(true);  // skipped
  update->DoStartUpdate(false, true);
  ASSERT_TRUE(Pump([&] { return !Started.empty(); }));
  EXPECT_EQ(Server.Requests(), 2);  // one manifest, one package
}

TEST_F(UpdateTest, RunFromDownloadsComparesWholeFolderNames) {
  const struct {
    std::string App;
    std::vector<std::string> Arguments;
    bool Expected;
  } cases[] = {
      {Downloads() + "/zentalor", {}, true},
      // The temp folder (where this case's folder lies) is no Downloads
      // folder: a build there runs as itself.
      {Folder.Path() + "/tmp/x/zentalor", {}, false},
      {Downloads() + "X/zentalor", {}, false},
      {Folder.Path() + "/downloads/zentalor", {}, false},
      {AppPath(), {"move"}, true},
      {AppPath(), {"moved"}, false},
      {AppPath(), {}, false},
  };
  ASSERT_EQ(Folder.Path().rfind(TFolder::GetTempPath(), 0), 0u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.App);
    fs::create_directories(fs::path(c.App).parent_path());
    std::ofstream(c.App) << "x";
    Settings.AppPath = c.App;
    Settings.Arguments = c.Arguments;
    EXPECT_EQ(NewCore()->RunFromDownloads(), c.Expected);
  }
}

TEST_F(UpdateTest, MovingTheApplicationReportsEachStep) {
  const std::string data = AppFolder() + "/data";
  fs::create_directories(data + "/networks");
  std::ofstream(data + "/networks/config") << "cfg";
  auto update = NewCore();
  std::string moved;
  const std::string target = Folder.Path() + "/Apps/Zentalor";
  update->DoMoveApp(target, data, moved);
  EXPECT_EQ(moved, target + "/zentalor");
  EXPECT_EQ(ReadFile(moved), ReadFile(AppPath()));
  EXPECT_EQ(ReadFile(target + "/data/networks/config"), "cfg");
  EXPECT_EQ(Actions, (std::vector<std::string>{GetUIText(TUIText::CreatingDestinationFolder),
                                               GetUIText(TUIText::CopyingExecutableFile),
                                               GetUIText(TUIText::CopyingDataFiles)}));

  const struct {
    std::string Target, Message;
  } refusals[] = {
      {target, GetUIText(TUIText::DestinationFolderNotEmpty)},
      {AppFolder() + "/inner", "Destination folder is inside the application or data folder"},
      {data, "Destination folder is inside the application or data folder"},
      {AppPath(), "Destination folder is inside the application or data folder"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.Target);
    try {
      update->DoMoveApp(r.Target, data, moved);
      ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), r.Message);
    }
  }
  std::ofstream(Folder.Path() + "/file") << "x";
  try {
    update->DoMoveApp(Folder.Path() + "/file", Folder.Path() + "/elsewhere", moved);
    ADD_FAILURE() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), GetUIText(TUIText::CannotCreateFolder) + " \"" + Folder.Path() + "/file\"");
  }
}

}  // namespace
