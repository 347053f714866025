// Creating a new house (job).
//
// NEWJOB is the screen: it asks the number, name and location, then runs the
// two steps below around the house settings form. The steps are separate so
// that creation can run without screens (imports, tests):
//   CREATEJOBTABLES  the tables that need no settings, the house record with the
//                    new-house defaults, the cash record, invoice and audit report;
//   (the house settings form chooses stock type, structure, dates ...)
//   FILLNEWJOB       categories, bars, takings, histories, then the products and
//                    transaction lines empty or copied, allowances and sundries.
#pragma once

#include <string>
#include <string_view>

namespace qv {

enum class ProductStart { CopyHouse = 1, CopyMaster = 2, Empty = 3 };
enum class LineStart { BlankForStockForwards = 1, BlankForClosingStock = 2, Empty = 3 };

struct NewJobChoices {
  ProductStart products = ProductStart::Empty;
  std::string source;      // the house number or master code copied from
  LineStart lines = LineStart::Empty;
  int bars = 0;            // multi-bar houses: bars to create, 0 to 9
};

// The screen of "CREATE a New Job" (Disk Utilities): number, name and location,
// the house settings form, the product and transaction choices, then both steps.
void NEWJOB();

// "X Creating <name> File for House <house>" on the prompt row.
void PROMPTCREATE(std::string_view name, std::string_view house);

// Steps 2 to 7: the new house's first tables and records. HOUSE() becomes
// `house`. False (a message shown) when the number is malformed, the house
// exists already, or a table could not be made.
bool CREATEJOBTABLES(const std::string& house, const std::string& name, const std::string& location);

// Steps 8 to 20, after the house settings form: reads stock type, structure and
// opening date back from the house record and builds the rest. False (a message
// shown) when the source to copy from is missing or a table could not be made.
bool FILLNEWJOB(const std::string& house, const NewJobChoices& choices);

}  // namespace qv
