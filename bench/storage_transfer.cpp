// A 64 MiB file uploaded to two white storages (each block to both, 128 MiB
// sent) and downloaded again (64 MiB), on loopback (127.0.39.x), each beside a
// plain TCP copy of the same bytes into a file, measured in the same run. The
// white storages are run by their storage services on a chain whose Storage
// contract registered them and the file. Each side runs once unmeasured first
// (the process's first blocks fault in the buffers that later ones reuse), then
// the median of its repetitions counts, as loopback figures swing from run to run.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "../tests/storage/StorageNetworkFixture.h"
#include "AppCoreDouble.h"
#include "Blockchain.DataTypes.h"
#include "RatioReporter.h"
#include "Storage.Core.h"
#include "Storage.DistributedStorage.h"
#include "Storage.DownloadClient.h"
#include "Storage.UploadClient.h"
#include "Transaction.Utils.h"

namespace {

constexpr size_t kFileSize = 64u << 20;
constexpr char kAddressA[] = "127.0.39.10";
constexpr char kAddressB[] = "127.0.39.11";
constexpr char kPlainAddress[] = "127.0.39.12";

// The chain, the two storage services and the user's clients.
class TTransferBench : public TStorageNetworkFixture {
 public:
  void TestBody() override {}

  TTransferBench() {
    Content.resize(kFileSize);
    std::mt19937_64 random(11);
    for (size_t i = 0; i < kFileSize; i += 8) {
      const uint64_t value = random();
      std::memcpy(Content.data() + i, &value, 8);
    }
    for (const char* address : {kAddressA, kAddressB}) {
      auto node = std::make_unique<TNode>();
      TStorageCoreSettings settings;
      settings.ListenAddress = address;
      settings.Sync.FirstMs = 3'600'000;
      node->Service = std::make_unique<TStorageCore>(Queries, node->App, TStorageReports{}, settings);
      const std::string root = Folder / address;
      node->Service->DoSwitchNetwork("bench", root + "/data-storage", root + "/upload", root + "/cache",
                                     address);
      RegisterStorage(node->Service->StorageIdentity(), std::string(address) + ":7777", 600'000);
      node->Service->StorageCreating();
      node->Service->ChangeStorage();
      node->Service->Store()->WaitAllocation();
      Nodes.push_back(std::move(node));
    }
    std::filesystem::create_directories(Folder / "upload");
    Uploader.SetUploadDirectory(Folder / "upload");
    Downloader.SetDownloadDirectory(Folder / "downloads");
  }

  // Registers the content anew and puts its copy into the upload folder; its FileID.
  int64_t NewFile() {
    const std::string identity =
        ("bench" + std::to_string(Db.FilesChain()->Count()) + std::string(32, 'b')).substr(0, 32);
    const std::string error =
        CallContract(5, "Storage", "AddFile",
                     JoinParams({identity, "bench" + std::to_string(Db.FilesChain()->Count()) + ".bin", "",
                                 std::to_string(Content.size()), TFileHash::Create(Content).ToString()}));
    if (!error.empty()) throw std::runtime_error("AddFile: " + error);
    const int64_t fileID = Db.FilesChain()->Count() - 1;
    std::ofstream out(Folder / ("upload/" + std::to_string(fileID)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(Content.data()), std::streamsize(Content.size()));
    return fileID;
  }
  bool Upload(int64_t fileID) {
    const size_t ends = User.CallCount("DoEndUploadFile");
    Uploader.UploadQueue();
    Loop.RunUntil([&] { return User.CallCount("DoEndUploadFile") > ends; }, std::chrono::minutes(5));
    return User.CallCount("DoEndUploadFile " + std::to_string(fileID) + " 1") == 1;
  }
  bool Download(int64_t fileID) {
    const size_t ends = User.CallCount("DoEndDownloadFile") + User.CallCount("HandleException");
    Downloader.Download(fileID, "");
    Loop.RunUntil(
        [&] { return User.CallCount("DoEndDownloadFile") + User.CallCount("HandleException") > ends; },
        std::chrono::minutes(5));
    return User.CallCount("HandleException") == 0;
  }
  void RemoveDownloads() {
    std::filesystem::remove_all(Folder / "downloads");
    std::filesystem::create_directories(Folder / "downloads");
  }
  std::string PlainFile(const std::string& name) { return Folder / name; }

  struct TNode {
    TAppCoreDouble App;
    std::unique_ptr<TStorageCore> Service;
  };
  TBytes Content;
  std::vector<std::unique_ptr<TNode>> Nodes;
  TAppCoreDouble User;
  TStorageUploadClient Uploader{Queries, User, {}};
  TStorageDownloadClient Downloader{Queries, User, {}, false};
};

std::unique_ptr<TTransferBench> Bench;

// The plain peer: a receiver on its own thread writes what arrives into a
// file; the sender writes `copies` times the bytes, each on a connection of
// its own.
void PlainCopy(const TBytes& bytes, int copies, const std::string& target) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  ::inet_pton(AF_INET, kPlainAddress, &address.sin_addr);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 4) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("plain listener");
  std::thread receiver([&] {
    std::vector<uint8_t> buffer(1 << 20);
    for (int copy = 0; copy < copies; ++copy) {
      const int connection = ::accept(listener, nullptr, nullptr);
      const int file = ::open((target + std::to_string(copy)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ssize_t n = 0;
      while ((n = ::recv(connection, buffer.data(), buffer.size(), 0)) > 0)
        if (::write(file, buffer.data(), size_t(n)) != n) break;
      ::close(file);
      ::close(connection);
    }
  });
  for (int copy = 0; copy < copies; ++copy) {
    const int sender = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::send(sender, bytes.data() + at, bytes.size() - at, 0);
      if (n <= 0) break;
      at += size_t(n);
    }
    ::close(sender);
  }
  receiver.join();
  ::close(listener);
}

// One transfer per repetition; the median counts.
#define TRANSFER_BENCHMARK(name)      \
  BENCHMARK(name)                     \
      ->Unit(benchmark::kMillisecond) \
      ->Iterations(1)                 \
      ->Repetitions(kRepetitions)     \
      ->UseRealTime()                 \
      ->ReportAggregatesOnly(true)
constexpr int kRepetitions = 5;

// The ratio of the medians of `ours` and `peer`, with both rates.
void PrintMedians(const TRatioReporter& reporter, const char* label, const std::string& ours,
                  const std::string& peer, const char* target) {
  const auto median = [](const std::string& name) {
    return name + "/iterations:1/repeats:" + std::to_string(kRepetitions) + "/real_time_median";
  };
  const double ratio = reporter.Ratio(median(ours), median(peer));
  if (ratio <= 0) return;
  std::printf("%-44s %6.2fx (%.0f vs %.0f MB/s, medians of %d; target %s)\n", label, ratio,
              reporter.Rate(median(ours)) / 1e6, reporter.Rate(median(peer)) / 1e6, kRepetitions, target);
}

void StorageUpload(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const int64_t fileID = Bench->NewFile();
    state.ResumeTiming();
    if (!Bench->Upload(fileID)) state.SkipWithError("upload failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * kFileSize));
}
TRANSFER_BENCHMARK(StorageUpload);

// The plain copies' files of the repetition before go before the clock starts,
// as the storage download's file does: truncating them within it cost more than
// the copy.
void RemovePlainFiles(const std::string& name, int copies) {
  for (int copy = 0; copy < copies; ++copy)
    std::filesystem::remove(Bench->PlainFile(name + std::to_string(copy)));
}

void PlainUpload(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    RemovePlainFiles("plain-up", 2);
    state.ResumeTiming();
    PlainCopy(Bench->Content, 2, Bench->PlainFile("plain-up"));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * kFileSize));
}
TRANSFER_BENCHMARK(PlainUpload);

void StorageDownload(benchmark::State& state) {
  const int64_t fileID = Bench->Db.FilesChain()->Count() - 1;
  for (auto _ : state) {
    state.PauseTiming();
    Bench->RemoveDownloads();
    state.ResumeTiming();
    if (!Bench->Download(fileID)) state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
TRANSFER_BENCHMARK(StorageDownload);

void PlainDownload(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    RemovePlainFiles("plain-down", 1);
    state.ResumeTiming();
    PlainCopy(Bench->Content, 1, Bench->PlainFile("plain-down"));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
TRANSFER_BENCHMARK(PlainDownload);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Bench = std::make_unique<TTransferBench>();
  // The unmeasured first run of each side.
  if (!Bench->Upload(Bench->NewFile()) || !Bench->Download(Bench->Db.FilesChain()->Count() - 1)) {
    std::fprintf(stderr, "warm-up transfer failed\n");
    return 1;
  }
  Bench->RemoveDownloads();
  PlainCopy(Bench->Content, 2, Bench->PlainFile("plain-up"));
  PlainCopy(Bench->Content, 1, Bench->PlainFile("plain-down"));
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  PrintMedians(reporter, "storage upload (2 x 64 MiB) vs plain TCP", "StorageUpload", "PlainUpload",
               ">= 0.4x");
  PrintMedians(reporter, "storage download (64 MiB) vs plain TCP", "StorageDownload", "PlainDownload",
               ">= 0.6x");
  Bench.reset();
  benchmark::Shutdown();
  return 0;
}
