// Recoding item codes: one product moved to a new code by hand, or whole
// categories renumbered in alphabetical order of description and size between
// their heading lines. Either way one map of old to new codes is carried into
// every table of the house that holds item codes, each line keeping its bar
// part, and the indexes are built afresh. The rewrite works on copies of the
// house's files that are swapped in only when every table was done, so a
// recode cut short leaves the house as it was.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qv {

// Old code -> new code, six digits each.
using CodeMap = std::map<std::string, std::string>;

// ------------------------------------------------------------ the renumbering rules

// A product as the automatic recode sees it.
struct RecodeProduct {
  std::string code, keep, desc, size;
};

// The spacing of a block's new codes: the span of codes over the number of
// products, rounded to a whole number, then taken down to a round step (1, 2,
// 3, 5, 10, 50, 100 or 1000).
int RECODESTEP(int span, int count);

// The order of a product within its block: the description with its blanks as
// "0", then the size: its text when its value is above 1, else 100000 / value
// as a whole number in five characters ("00000" for a size that is no number,
// "*****" when it does not fit).
std::string RECODESORTKEY(const std::string& desc, const std::string& size);

// The automatic renumbering of `products` (one category or all, in code
// order). Heading lines ("H") stay and divide the categories into blocks; a
// block of two or more products is renumbered from its first code, by its step,
// in the order of RECODESORTKEY (equal keys keep their code order). Answers the
// products whose code changes. `progress` hears the share of blocks done.
CodeMap AUTORECODEPLAN(const std::vector<RecodeProduct>& products,
                       const std::function<void(int percent)>& progress = {});

// ------------------------------------------------------------ the rewrite

// Carries `map` through the files of `code`: in a house (`master` false) the
// products, the cellar ledger, the transaction, credit, purchase, purchase
// for the next period, PLU and history lines, every bar then marked not
// calculated; in a master description file (`master` true, code "MA" + digit)
// its one table. Deleted records are recoded too. A product recoded keeps its
// old code in NEWCODE. Refused (false, nothing written) when the map would give
// two products one code; false with the files as they were on any failure.
// Every table is closed before and after.
bool RECODEFILES(const std::string& code, const CodeMap& map, bool master = false);
// The same rewrite of a house for a job that already works on copies of its
// files (REWRITEONCOPIES): the tables are rewritten where they lie. Refused as
// RECODEFILES refuses; leaves every table it opened closed.
bool RECODEHOUSETABLES(const std::string& house, const CodeMap& map);

// ------------------------------------------------------------ the screens

void RECODEMENU();
// One product at a time; `master` for the master description file open as the
// current house (its table in area 2).
void MANUALRECODE(bool master = false);
void AUTORECODE();

void SAYRECODING(const std::string& file);
void SAYREINDEX(const std::string& file);

}  // namespace qv
