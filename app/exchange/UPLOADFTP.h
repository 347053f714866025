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

// Uploads each file into "qvsq_cloud"/CLOUDFOLDER()/<its folder> on CLOUDHOST()
// over one login, in order, and answers those the server holds whole under
// their own names. The first failure ends the upload; so does a missing
// "qvsq_cloud" (it is never made) or a password file others can read. FTP over
// TLS unless CLOUDPLAINFTP() is "YES". Row 19 of the backup's progress box
// counts down the files still to send.
std::vector<UploadItem> UPLOADFTP(const std::vector<UploadItem>& items);

// The file holding the FTP password: "Quorvel/cloud-password" in the user's
// configuration folder, one line, readable by the user alone.
std::string CLOUDPWDFILE();

// Reads the password from CLOUDPWDFILE() into `password`. No file gives an
// empty password. False, with `refusal` naming the file, when it cannot be
// read or when its group or others may read it.
bool READCLOUDPWD(std::string& password, std::string& refusal);

// A file of trusted certificates in place of the system's; "" for the system's.
std::string& CLOUDCERTIFICATES();

}  // namespace qv
