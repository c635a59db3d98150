// The in-place way of saving, timed per save: a picture with a second hard
// link (which a new file would leave holding the old content) saved over
// itself with flushing, on the two disks that take the way's two forms.
// On ext4 the picture is overwritten, its old content copied first to a
// scratch folder on another disk (under /var/tmp); on btrfs the new content
// is cloned in, with the scratch folder on the picture's own disk. Pictures
// of a 900 x 900 and a 6000 x 4000 BMP's size; two contents of that size are
// saved in turn, so every save changes the whole file. Compare the times
// with those of another build of the same machine: the goal for a change to
// this way is at most 2 x the time of the build before it.
//
// The disks are sparse images under /var/tmp, mounted through loop devices,
// which needs root; where the mount is refused, the cases skip and say why.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/replacement/FileReplacement.h"
#include "tests/support/LoopFileSystem.h"
#include "tests/support/Noise.h"

namespace {

using testsupport::LoopFileSystem;
using testsupport::Noise;

// A 900 x 900 and a 6000 x 4000 picture of 24 bits, with a BMP's header.
constexpr std::size_t kSmallPicture = 900 * 900 * 3 + 54;
constexpr std::size_t kLargePicture = 6000 * 4000 * 3 + 54;

// The ext4 disk holds the picture only (its old content goes to another
// disk); the btrfs one holds the picture, the new content and the old
// content's clone at once, and blocks freed by a save return only when its
// transaction is committed.
constexpr off_t kExt4Bytes = off_t{256} << 20;
constexpr off_t kBtrfsBytes = off_t{512} << 20;

enum class Way { Overwrite, Clone };

// One folder under /var/tmp (on disk, as the user's pictures are) holding
// both disks' images and the overwrite's scratch folder; each disk is made
// on first use, and all of it is unmounted and removed at exit.
class Disks {
 public:
  Disks() {
    std::string pattern = "/var/tmp/zanthorp-bench-inplace-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    scratch_ = folder_ + "/scratch";
    std::filesystem::create_directory(scratch_);
  }
  ~Disks() {
    FileReplacement::SetScratchFolder("");
    disks_.clear();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  Disks(const Disks&) = delete;
  Disks& operator=(const Disks&) = delete;

  const LoopFileSystem& For(Way way) {
    std::unique_ptr<LoopFileSystem>& disk = disks_[way];
    if (!disk) {
      disk = way == Way::Overwrite ? std::make_unique<LoopFileSystem>(folder_, LoopFileSystem::Type::Ext4, kExt4Bytes)
                                   : std::make_unique<LoopFileSystem>(folder_, LoopFileSystem::Type::Btrfs, kBtrfsBytes);
      if (disk->Ready() && way == Way::Clone) std::filesystem::create_directory(disk->Root() + "/scratch");
    }
    return *disk;
  }
  // The overwrite keeps its copy of the old content off the picture's disk;
  // the clone way's scratch folder is on the picture's disk, so that its
  // copies can share the picture's blocks.
  std::string ScratchFolder(Way way) { return way == Way::Overwrite ? scratch_ : For(way).Root() + "/scratch"; }

 private:
  std::string folder_;
  std::string scratch_;
  std::map<Way, std::unique_ptr<LoopFileSystem>> disks_;
};

Disks& TheDisks() {
  static Disks disks;
  return disks;
}

bool Save(const std::string& target, const std::string& content) {
  return FileReplacement::Replace(
      target, [&](FileReplacement& file) { return file.Write(content.data(), content.size()); },
      FileReplacement::Existing::Replace, FileReplacement::Flush::ToDisk);
}

void InPlaceSaves(benchmark::State& state, Way way, std::size_t bytes) {
  const LoopFileSystem& disk = TheDisks().For(way);
  if (!disk.Ready()) {
    state.SkipWithError(disk.Why().c_str());
    return;
  }
  FileReplacement::SetScratchFolder(TheDisks().ScratchFolder(way));
  const std::string picture = disk.Root() + "/picture.bmp";
  const std::string second = disk.Root() + "/second.bmp";
  const std::string contents[2] = {Noise(bytes, 1), Noise(bytes, 2)};
  // The first save, untimed, leaves the picture with its second name on the
  // disk and does the run's one listing of its folder for leftovers.
  std::filesystem::remove(picture);
  std::filesystem::remove(second);
  if (!Save(picture, contents[1]) || ::link(picture.c_str(), second.c_str()) != 0 || !Save(picture, contents[0])) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  int turn = 1;
  for (auto _ : state) {
    if (!Save(picture, contents[turn])) {
      state.SkipWithError("a save failed");
      break;
    }
    turn ^= 1;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  std::filesystem::remove(picture);
  std::filesystem::remove(second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    Way way;
    std::size_t bytes;
    int saves;
  } cases[] = {
      {"InPlaceSave/overwrite_ext4/2.4MB", Way::Overwrite, kSmallPicture, 200},
      {"InPlaceSave/overwrite_ext4/72MB", Way::Overwrite, kLargePicture, 20},
      {"InPlaceSave/clone_btrfs/2.4MB", Way::Clone, kSmallPicture, 200},
      {"InPlaceSave/clone_btrfs/72MB", Way::Clone, kLargePicture, 20},
  };
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark(c.name, InPlaceSaves, c.way, c.bytes)
        ->Iterations(c.saves)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
