#include "app/settings/SENDERID.h"

#include <exception>
#include <fstream>

#include "app/settings/SETGET.h"
#include "app/settings/SUPPORT.h"
#include "platform/crypto/crypto.h"
#include "platform/files/files.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string keptFile() { return SETTINGS() + "SENDERID.TXT"; }

std::string readKept() {
  std::ifstream in(keptFile(), std::ios::binary);
  if (!in) return "";
  std::string line;
  std::getline(in, line);
  return trim(line.substr(0, 16));
}

std::string makeRandom() {
  std::string bytes;
  try {
    bytes = crypto::randomBytes(5);
  } catch (const std::exception&) {
    return "";  // no random source: no id, and the attachment says so
  }
  if (bytes.size() != 5) return "";
  std::string id;
  // 256 is not a multiple of 36: the slight lean to the first letters does not
  // matter for an id that need only differ from other installations'.
  for (const unsigned char b : bytes) id += kAlphabet[b % kAlphabet.size()];
  return id;
}

bool keep(const std::string& id) {
  files::PartFile out;
  const std::string line = id + "\n";
  return out.open(keptFile()) == 0 && out.write(0, line.data(), line.size()) == 0 && out.commit() == 0;
}

}  // namespace

bool SENDERIDOK(std::string_view id) {
  if (id.size() != 5) return false;
  for (const char c : id)
    if (kAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}

std::string OWNSENDERID() {
  // Early in start-up (the title screen) the support settings are not loaded yet.
  if (trim(SENDERID()).empty()) LOADSUPPORT(false);
  const std::string given = trim(SENDERID());
  if (!given.empty()) return SENDERIDOK(given) ? given : "";
  if (SETTINGS().empty()) return "";  // nowhere to keep one
  std::string id = readKept();
  if (!SENDERIDOK(id)) {
    id = makeRandom();
    if (!SENDERIDOK(id) || !keep(id)) return "";
  }
  SENDERID(id);
  return id;
}

}  // namespace qv
