// The job file table and the functions through which the program opens a
// house's tables and builds their indexes.
//
// Every house keeps one table per kind in the data folder (DATADISK()), named
// <KIND>FILE.<house> (the house record HOUSEINF.<house>), each with up to three
// index files <TAG>INDX.<house>. The job file table below fixes, per work area,
// the table, its alias and its indexes (tag and key expression, the first the
// controlling order). Screens select areas by number and rely on the aliases.
//
// A house number becomes part of a file name only after HOUSENUMBEROK() has
// passed it; the openers below refuse (open nothing) any code that does not
// have the pattern of its kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The work areas of the job file table, by the alias their table opens under:
// tables::SELECT(Area::Tran) selects area 1. Screens name areas this way.
enum class Area : int {
  Tran = 1,   // TRANFILE
  Prod = 2,   // PRODFILE
  Bars = 3,   // BARSFILE
  Grou = 4,   // GROUFILE
  Ledg = 5,   // LEDGFILE
  Hist = 6,   // HISTFILE
  Hous = 7,   // HOUSEINF
  Ctrn = 8,   // CTRNFILE
  Cred = 9,   // CREDFILE
  Plus = 10,  // PLUSFILE
  Allo = 11,  // ALLOFILE
  Purc = 12,  // PURCFILE
  Supp = 13,  // SUPPFILE
  Cash = 14,  // CASHFILE
  Invo = 15,  // INVOFILE
  Take = 16,  // TAKEFILE
  Xtak = 17,  // XTAKFILE
  Hida = 18,  // HIDAFILE
  Hisa = 19,  // HISAFILE
  Hipu = 20,  // HIPUFILE
  Npur = 21,  // NPURFILE
  Mapr = 27,  // PRODFILE.<master>
  Desc = 28,  // DESCFILE.MA<n>
};

struct IndexSpec {
  std::string tag;  // four letters: the index file is <tag>INDX.<extension>
  std::string key;  // key expression text, stored in the index file
};

// A table to open: its file name (no folder: tables live in the data folder)
// and its indexes in order.
struct TableSpec {
  std::string file;
  std::vector<IndexSpec> indexes;
};

// One row of the job file table.
struct JobFileRow {
  int area;
  std::string base;     // file name before the dot: "TRANFILE", "HOUSEINF", "PRODFILE" ...
  std::string alias;    // "TRAN", "HOUS", "MAPR" ...
  std::vector<IndexSpec> indexes;
};

// The job file table: areas 1 to 21, 27 (linked master product file) and 28
// (linked master description file).
const std::vector<JobFileRow>& JOBFILETABLE();
// The row of an area, or nullptr for an area the table does not hold.
const JobFileRow* JOBFILEROW(int area);
// The row whose table file name begins with `kind` ("TAKE", "NPUR"), areas 1-21.
const JobFileRow* JOBFILEKIND(std::string_view kind);

// Pattern checks for the codes that become file-name extensions.
bool HOUSENUMBEROK(std::string_view house);   // "000".."999", "A00".."Z99"
bool MASTERCODEOK(std::string_view code);     // three letters A-Z
bool DESCMASTEROK(std::string_view code);     // "MA1".."MA9"

// <TAG>INDX. + the last three characters of the table file name.
std::string INDEXFILENAME(std::string_view tag, std::string_view tableFile);
// DATADISK() + name.
std::string DATAPATH(std::string_view name);

// Points the data folder elsewhere for a scope (a scratch folder holding copies
// of a house's files that a job works on before swapping them in).
class DataFolderGuard {
 public:
  explicit DataFolderGuard(const std::string& folder);
  ~DataFolderGuard();
  DataFolderGuard(const DataFolderGuard&) = delete;
  DataFolderGuard& operator=(const DataFolderGuard&) = delete;

 private:
  std::string old_;
};
bool DATAEXISTS(std::string_view name);

// Opens spec.file in the current work area under `alias` (default: its first
// four characters), building every missing index file over the whole table,
// then attaches the indexes in order, the first the controlling order. Opening
// closes what the area held. A missing table opens nothing and leaves the area
// as it was; the answer is whether the table is open.
bool FILEUSE(const TableSpec& spec, const std::string& alias = "");

// Selects `area` and opens its table of the job file table with `code` as
// extension: the house number for areas 1-21, "MA"+n for 28, the master code
// for 27 (alias MAPR). Any other area is only selected. A code without the
// pattern of its area opens nothing. Answers whether a table is open.
bool FILEOPEN(std::string_view code, int area);
inline bool FILEOPEN(std::string_view code, Area area) { return FILEOPEN(code, static_cast<int>(area)); }

// Opens the standard set of the house HOUSE(): areas 1 to 13 and 18 to 21
// (those whose tables exist), then the linked description master (area 28)
// and the linked product master (area 27) when the open-house variables say so.
void ALLOPEN();

// Builds every index of `area`'s row of the job file table over that area's
// table of `code`, open in the current area, replacing the old index files, and
// attaches them in order. False when a build or the commit failed.
bool REBUILDINDEXES(int area, std::string_view code);
inline bool REBUILDINDEXES(Area area, std::string_view code) { return REBUILDINDEXES(static_cast<int>(area), code); }

// Builds index files, replacing old ones. With a kind, the indexes of that
// kind's row over the table open in the current area, which keeps the first as
// its controlling order. Without, every index of every table of areas 1-21
// of `house` that exists (opened in a free area and closed again).
void CREATEINDEX(std::string_view house, std::string_view kind = "");

}  // namespace qv
