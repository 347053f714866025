// The single-instance lock: the file active.txt in the settings folder, holding
// the text "Quorvel", held open with an exclusive lock for the whole run. A second
// copy on the same settings folder finds the lock taken. The file is never
// deleted; the lock goes with the process.
#pragma once

#include <string>

namespace qv {

class InstanceLock {
 public:
  enum class State {
    Held,          // this copy holds the lock
    Busy,          // another copy holds it
    CreateFailed,  // the file could not be made: the program runs on without a lock
    NotAFile,      // something other than a plain file has the name (a named pipe, a
                   // link, a folder): it is left alone and the program runs on without a lock
  };

  // Creates the file when missing, then takes the lock. Links are not followed
  // and nothing blocks: a named pipe of that name is never waited on.
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  // "Ref: <file error>-<operating-system error>" of a failure.
  std::string reference() const;
  // What has the name, for NotAFile: "a named pipe", "a symbolic link", "a folder"...
  const std::string& kind() const { return kind_; }

 private:
  bool refuseOddFile(int fd);
  State state_ = State::CreateFailed;
  int fd_ = -1;
  int fileError_ = 0;
  int osError_ = 0;
  std::string kind_;
};

// The message box text for a lock file that is not a plain file: the path, what
// is there instead, and what to do.
std::string ODDLOCKFILETEXT(const std::string& path, const InstanceLock& lock);

// SETTINGS() + "active.txt".
std::string LOCKFILE();

}  // namespace qv
