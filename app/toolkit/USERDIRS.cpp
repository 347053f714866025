/*
 * Answers the user's folders and the name of the backup place, each looked up at first use and
 * then remembered. Every value sits in its own Kept object: the getters fill it on demand, the
 * forms with an argument replace it, and FORGETUSERFOLDERS empties them all. Folders are kept with
 * a closing "/", so a file name can be appended directly.
 */
#include "app/toolkit/USERDIRS.h"

#include <functional>
#include <optional>

#include "app/settings/SETGET.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

std::string withSlash(std::string folder) {
  // The empty test comes first because back() on an empty string is undefined.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// One value worked out on first use and kept for the run.
class Kept {
 public:
  explicit Kept(std::function<std::string()> lookup) : lookup_(std::move(lookup)) {}
  std::string get() {
    if (!value_) value_ = lookup_();
    return *value_;
  }
  // A value set before the first get() means the lookup is not run at all.
  std::string set(std::string value) { return *(value_ = std::move(value)); }
  // Drops values given through set() too; the next get() asks the lookup again.
  void forget() { value_.reset(); }

 private:
  std::function<std::string()> lookup_;
  std::optional<std::string> value_;
};

// A static inside the function is built at the first call, so use during start-up does not depend
// on the order in which files are initialised.
Kept& desktop() {
  static Kept k([] { return withSlash(windows::userFolder(windows::UserFolder::Desktop)); });
  return k;
}
Kept& documents() {
  static Kept k([] { return withSlash(windows::userFolder(windows::UserFolder::Documents)); });
  return k;
}
Kept& downloads() {
  static Kept k([] { return withSlash(windows::userFolder(windows::UserFolder::Downloads)); });
  return k;
}
Kept& oneDrive() {
  static Kept k([] {
    const std::string folder = windows::oneDriveFolder();
    // The not-found text gets no slash, so it can still be compared with kOneDriveNotFound.
    return folder.empty() ? std::string(kOneDriveNotFound) : withSlash(folder);
  });
  return k;
}
Kept& hardBackDesc() {
  static Kept k([] {
    // Judged once, at first use: a later change of HARDBACKDISK() shows only after
    // FORGETUSERFOLDERS.
    return HARDBACKDISK().find("OneDrive") != std::string::npos ? std::string("OneDrive")
                                                                 : std::string("Hard Disk");
  });
  return k;
}

}  // namespace

std::string CDESKTOP() { return desktop().get(); }
std::string CDESKTOP(const std::string& folder) { return desktop().set(withSlash(folder)); }
std::string CDOCUMENTS() { return documents().get(); }
std::string CDOCUMENTS(const std::string& folder) { return documents().set(withSlash(folder)); }
std::string CDOWNLOADS() { return downloads().get(); }
std::string CDOWNLOADS(const std::string& folder) { return downloads().set(withSlash(folder)); }
std::string CONEDRIVE() { return oneDrive().get(); }
std::string CONEDRIVE(const std::string& folder) { return oneDrive().set(withSlash(folder)); }
std::string CHARDBACKDESC() { return hardBackDesc().get(); }
std::string CHARDBACKDESC(const std::string& word) { return hardBackDesc().set(word); }

std::string ENVTOTEXT(std::string_view text) { return windows::expandEnvironment(text); }

void FORGETUSERFOLDERS() {
  for (Kept* k : {&desktop(), &documents(), &downloads(), &oneDrive(), &hardBackDesc()}) k->forget();
}

}  // namespace qv
