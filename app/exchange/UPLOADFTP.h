// The cloud upload of queued backups by FTP.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct UploadItem {
  std::string folder;  // the server folder: the house number or master code
  std::string path;    // the queued file
  bool operator==(const UploadItem&) const = default;
};

// Uploads each file into its folder of the customer's tree on the server and
// answers those that were sent. STAND-IN until the cloud upload lands: sends
// nothing, so every file stays queued.
std::vector<UploadItem> UPLOADFTP(const std::vector<UploadItem>& items);

}  // namespace qv
