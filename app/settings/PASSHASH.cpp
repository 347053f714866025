/*
 * Turns a typed password into salted hexadecimal text and later checks an entry against what was
 * stored. Both directions go through NORMALPASSWORD, so letter case and surrounding blanks make no
 * difference. The length of the stored text selects how it is read: up to 5 characters as plain,
 * exactly 96 as salt plus digest.
 */
#include "app/settings/PASSHASH.h"

#include "platform/crypto/crypto.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kPlainMax = 5;
constexpr std::size_t kHashedLength = (kSaltBytes + 32) * 2;

// The digest covers the raw salt bytes, not their hexadecimal digits, so a check must decode the
// stored salt first.
std::string digestHex(std::string_view salt, std::string_view normal) {
  return crypto::toHex(crypto::sha256(std::string(salt) + std::string(normal)));
}
}  // namespace

std::string NORMALPASSWORD(std::string_view entry) {
  std::string normal = trim(entry);
  for (char& c : normal)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return normal;
}

std::string HASHPASSWORD(std::string_view entry) {
  const std::string normal = NORMALPASSWORD(entry);
  if (normal.empty()) return {};
  const std::string salt = crypto::randomBytes(kSaltBytes);
  return crypto::toHex(salt) + digestHex(salt, normal);
}

bool ISPLAINPASSWORD(std::string_view stored) {
  return !stored.empty() && stored.size() <= kPlainMax;
}

bool PASSWORDMATCHES(std::string_view entry, std::string_view stored) {
  const std::string normal = NORMALPASSWORD(entry);
  const std::string kept = NORMALPASSWORD(stored);
  if (kept.empty()) return normal.empty();
  if (kept.size() <= kPlainMax) return crypto::equalConstantTime(normal, kept);
  if (kept.size() != kHashedLength) return false;
  const auto salt = crypto::fromHex(std::string_view(kept).substr(0, kSaltBytes * 2));
  if (!salt) return false;
  // Digits 0 to 31 are the salt; the digest starts at 32.
  return crypto::equalConstantTime(digestHex(*salt, normal), kept.substr(kSaltBytes * 2));
}

}  // namespace qv
