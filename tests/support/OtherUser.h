// Running part of a test as another user. The tests run as root, which no
// permission bit stops; what a user without those rights meets is seen by
// running the code under test in a forked child that has dropped to another
// user id, group id and supplementary groups (no account is needed).
#pragma once

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct OtherUser {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};

// What RunAsOtherUser answers when the child could not become the user.
inline constexpr int kCouldNotBecomeUser = 127;

// Runs body in a child process that has become user and answers body's
// result (0 to 126), kCouldNotBecomeUser, 128 + n when signal n ended the
// child, or -1 when no child could be started.
inline int RunAsOtherUser(const OtherUser& user, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const bool became = ::setgroups(user.groups.size(), user.groups.data()) == 0 &&
                        ::setresgid(user.gid, user.gid, user.gid) == 0 &&
                        ::setresuid(user.uid, user.uid, user.uid) == 0;
    ::_exit(became ? body() : kCouldNotBecomeUser);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A new folder of the test's own under /var/tmp, which is on disk by
// convention and which the users a test acts as can reach wherever the
// checkout lies (a build folder in a private home is out of their reach),
// given mode; "" where it cannot be made.
inline std::string MakeFolderOtherUsersReach(const std::string& name, mode_t mode) {
  std::string pattern = "/var/tmp/" + name + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chmod(pattern.c_str(), mode) != 0) return {};
  return pattern;
}

}  // namespace testsupport
