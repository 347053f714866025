#include "app/export/XMLSAVE.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/windows/windows.h"

namespace qv {

std::string ERASEREFUSALTITLE(const std::string& title, int error) {
  char number[16];
  std::snprintf(number, sizeof number, "%10d", error);
  return title + number;
}

bool SAVEWORKBOOK(XmlWorkbook& book, const std::string& path, const EraseRefusal& refusal) {
  // unlink, not a remove that would also take an empty folder of that name.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    const int error = errno;
    windows::messageBox(refusal.text, ERASEREFUSALTITLE(refusal.title, error), windows::Buttons::Ok,
                        windows::Icon::Stop);
    return false;
  }
  if (!book.writeData(path)) return false;
  windows::shellOpen(path);
  return true;
}

}  // namespace qv
