// The default yields of the installation: YIELDS.DAT in the settings folder,
// one record per category and size with the yield and quantity per barrel that
// new products of that category and size take, indexed on GROUP + SIZE
// (YIELDS.NTX). Shared by every house and master file.
#pragma once

#include <optional>
#include <string>

namespace qv {

inline constexpr int kYieldsArea = 25;

// Opens YIELDS.DAT in area 25 (creating it when missing, rebuilding an old
// layout with a narrower QTYPB) and rebuilds its index. False when it cannot be
// used. The area is left selected as it was.
bool OPENYIELDS();
void CLOSEYIELDS();

struct DefaultYield {
  double yield = 0, qtypb = 0;
};
// The defaults of a category ("01") and size (as stored, right-justified) in the
// open table; nullopt when it has none.
std::optional<DefaultYield> FINDDEFAULTYIELD(const std::string& group, const std::string& size);
// Adds or replaces the defaults of a category and size (yield at least 1,
// quantity per barrel at least 0).
bool PUTDEFAULTYIELD(const std::string& group, const std::string& size, double yield, double qtypb);

}  // namespace qv
