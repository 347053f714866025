// The screens of the default yields table: amend, create and delete defaults,
// under the "Yields & Qty/Barrel" menu.
#pragma once

#include <optional>
#include <string>

namespace qv {

void YIEBARMENU();
void YIELAMEN();
void YIELCREA();
void YIELDELE();

// A typed category and size as the table keys them ("3", "70" give "03", " 70"),
// or nullopt after the message of the first that is refused (a category outside
// 1 to 20, a blank size).
struct YieldKey {
  std::string group, size;
};
std::optional<YieldKey> YIELDKEY(const std::string& group, const std::string& size);

}  // namespace qv
