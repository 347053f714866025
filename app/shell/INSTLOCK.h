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
  };

  // Creates the file when missing, then takes the lock.
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  // "Ref: <file error>-<operating-system error>" of a failure.
  std::string reference() const;

 private:
  State state_ = State::CreateFailed;
  int fd_ = -1;
  int fileError_ = 0;
  int osError_ = 0;
};

// SETTINGS() + "active.txt".
std::string LOCKFILE();

}  // namespace qv
