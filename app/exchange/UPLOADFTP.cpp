/*
 * Sends queued backups to the cloud account over one FTP session and answers which of them
 * arrived. The password is read before the session is made, so a refused password file ends the
 * run with a message and no login. The loop stops at the first failed file, so the answer is a
 * leading run of the input and whatever follows it is still to be sent.
 */
#include "app/exchange/UPLOADFTP.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/exchange/BACKFILE.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "platform/net/net.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

const char* const kCloudRoot = "qvsq_cloud";

void showLeft(std::size_t left) {
  // The last text ends in eight spaces, enough to wipe out a counter such as "[12]" left on the
  // row.
  SHOWPROGRESS(19, left ? "Backing up to Cloud [" + std::to_string(left) + "]" : "Backing up to Cloud " + std::string(8, ' '));
}

}  // namespace

std::string CLOUDPWDFILE() { return windows::configHome() + "/Quorvel/cloud-password"; }

// The reference lets a caller assign the path; UPLOADFTP reads it afresh on each call.
std::string& CLOUDCERTIFICATES() {
  static std::string file;
  return file;
}

bool READCLOUDPWD(std::string& password, std::string& refusal) {
  password.clear();
  const std::string file = CLOUDPWDFILE();
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) {
    refusal = "The cloud password file\r\n" + file + "\r\nis not a file";
    return false;
  }
  // Any permission bit for group or others refuses the file: mode 640 fails, 600 passes.
  if (st.st_mode & (S_IRWXG | S_IRWXO)) {
    refusal = "The cloud password file\r\n" + file + "\r\ncan be read by others: not used.\r\nMake it yours alone (chmod 600)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    refusal = "Unable to read the cloud password file\r\n" + file;
    return false;
  }
  std::getline(in, password);
  // Binary reading keeps the carriage return of a CRLF line, which would otherwise become part of
  // the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return true;
}

std::vector<UploadItem> UPLOADFTP(const std::vector<UploadItem>& items) {
  std::vector<UploadItem> sent;
  net::FtpOptions options;
  options.host = CLOUDHOST();
  options.user = CLOUDUSER();
  options.plainFtp = CLOUDPLAINFTP() == "YES";
  options.caFile = CLOUDCERTIFICATES();
  std::string refusal;
  if (!READCLOUDPWD(options.password, refusal)) {
    jobui::ERRORBOX(refusal);
    return sent;
  }
  net::FtpSession session(options);
  const std::vector<std::string> customer{kCloudRoot, CLOUDFOLDER()};
  // "qvsq_cloud" shows the account is the cloud's; it is never made here.
  if (!session.enter({kCloudRoot})) return sent;
  // The `true` lets this folder be created, unlike the root entered above.
  if (!session.enter(customer, true)) return sent;
  for (const auto& item : items) {
    std::vector<std::string> folders = customer;
    folders.push_back(item.folder);
    const std::string name = std::filesystem::path(item.path).filename().string();
    if (!session.upload(folders, item.path, name)) break;
    sent.push_back(item);
    showLeft(items.size() - sent.size());
  }
  return sent;
}

}  // namespace qv
