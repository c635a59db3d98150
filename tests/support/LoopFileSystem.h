// A small file system of a given type for one test: an image file of the
// given size in a folder of the test's, made with mkfs (btrfs in its mixed
// form, so that a few tens of MB suffice; XFS needs at least 300 MB, which a
// sparse image costs nothing for) and mounted through a loop device. The
// destructor unmounts it and removes the image and the mount folder, also
// when the test failed. Where the tool is missing or the mount is refused
// (no privilege, no loop devices, no driver), Ready is false and Why says
// what failed, for the test's skip message.
//
// A small tmpfs of a given size (a disk that fills up, or a second disk
// beside the test's folder) is a MemoryFileSystem, which needs no image.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class LoopFileSystem {
 public:
  enum class Type { Btrfs, Xfs, Ext4 };

  // Makes the image at folder + "/<type>.img" and mounts it on folder +
  // "/<type>", which must not exist yet.
  LoopFileSystem(const std::string& folder, Type type, off_t bytes) {
    const std::string name = type == Type::Btrfs ? "btrfs" : type == Type::Xfs ? "xfs" : "ext4";
    image_ = folder + "/" + name + ".img";
    root_ = folder + "/" + name;
    const int fd = ::open(image_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::ftruncate(fd, bytes) != 0) {
      why_ = "cannot make the image " + image_ + ": " + std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return;
    }
    ::close(fd);
    std::vector<std::string> mkfs;
    switch (type) {
      case Type::Btrfs: mkfs = {"mkfs.btrfs", "--mixed", "-q", "-f", image_}; break;
      case Type::Xfs: mkfs = {"mkfs.xfs", "-q", "-f", image_}; break;
      case Type::Ext4: mkfs = {"mkfs.ext4", "-q", "-F", image_}; break;
    }
    const int made = Run(mkfs);
    if (made != 0) {
      why_ = made == kNotFound ? mkfs[0] + " is not installed" : mkfs[0] + " failed";
      return;
    }
    std::error_code ec;
    if (!std::filesystem::create_directory(root_, ec)) {
      why_ = "cannot make the mount folder " + root_;
      return;
    }
    const int mounted = Run({"mount", "-o", "loop", image_, root_});
    if (mounted != 0) {
      why_ = mounted == kNotFound ? "mount is not installed" : "the loop mount of " + name + " was refused";
      return;
    }
    mounted_ = true;
  }

  ~LoopFileSystem() {
    // The loop device goes with the mount (mount sets it to clear itself);
    // a file still open somewhere only delays that.
    if (mounted_ && ::umount2(root_.c_str(), 0) != 0) ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(root_, ec);
    std::filesystem::remove(image_, ec);
  }
  LoopFileSystem(const LoopFileSystem&) = delete;
  LoopFileSystem& operator=(const LoopFileSystem&) = delete;

  bool Ready() const { return mounted_; }
  const std::string& Why() const { return why_; }
  // The mounted file system's top folder.
  const std::string& Root() const { return root_; }

 private:
  static constexpr int kNotFound = 127;

  // Runs a program with its output thrown away; its exit status, kNotFound
  // when it cannot be run.
  static int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Tools such as mkfs live in the administrator's folders, which a
    // test's PATH may lack. Everything is made before the fork: the child
    // of a process with threads only calls what is safe there.
    std::vector<std::string> programs;
    for (const char* folder : {"/usr/local/sbin/", "/usr/sbin/", "/sbin/", "/usr/local/bin/", "/usr/bin/", "/bin/"})
      programs.push_back(folder + args[0]);
    std::string path = "PATH=/usr/local/sbin:/usr/sbin:/sbin:/usr/local/bin:/usr/bin:/bin";
    char* env[] = {path.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return kNotFound;
    if (child == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
      }
      for (const std::string& program : programs) ::execve(program.c_str(), argv.data(), env);
      ::_exit(kNotFound);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string image_;
  std::string root_;
  std::string why_;
  bool mounted_ = false;
};

// A tmpfs of the given size mounted on `at` (made here, and removed with the
// mount by the destructor). Ready is false, and Why says why, where the
// mount is refused.
class MemoryFileSystem {
 public:
  MemoryFileSystem(const std::string& at, off_t bytes) : root_(at) {
    std::error_code ec;
    std::filesystem::create_directory(root_, ec);
    const std::string size = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", root_.c_str(), "tmpfs", 0, size.c_str()) == 0;
    if (!mounted_) why_ = std::string("cannot make a small file system: ") + std::strerror(errno);
  }
  ~MemoryFileSystem() {
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(root_, ec);
  }
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  bool Ready() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace testsupport
