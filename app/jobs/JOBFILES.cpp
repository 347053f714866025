/*
 * Turns a house or master code and a work area number into open, indexed tables. FILEOPEN finds
 * the area's row in kJobFiles, checks the code's pattern and hands FILEUSE the finished file name;
 * FILEUSE builds the index files that are missing and attaches the list in row order. ALLOPEN
 * repeats this for a whole house, while REBUILDINDEXES and CREATEINDEX replace index files through
 * buildIndexes. Paths built here go through DATAPATH, so they follow a DataFolderGuard that is in
 * scope.
 */
#include "app/jobs/JOBFILES.h"

#include <cctype>
#include <filesystem>

#include "app/jobs/JOBUI.h"
#include "app/jobs/MASTFILE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"

namespace qv {
namespace tb = qv::tables;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

constexpr int at(Area area) { return static_cast<int>(area); }

// The lookups below return pointers into this vector, which is never changed after it is built. A
// row with an empty list, such as CASH, is opened without an index.
const std::vector<JobFileRow> kJobFiles = {
    {at(Area::Tran), "TRANFILE", "TRAN", {{"TRAN", "BARCODE"}, {"TRNW", "BAR+NEWITEM+ITEMCODE"}, {"TRCO", "ITEMCODE"}}},
    {at(Area::Prod), "PRODFILE", "PROD", {{"PROD", "ITEMCODE"}}},
    {at(Area::Bars), "BARSFILE", "BARS", {{"BARS", "BAR"}}},
    {at(Area::Grou), "GROUFILE", "GROU", {{"GROU", "GROUP"}}},
    {at(Area::Ledg), "LEDGFILE", "LEDG", {{"LEDG", "BARCODE"}, {"LENW", "LEFT(BARCODE,2)+NEWITEM+ITEMCODE"}}},
    {at(Area::Hist), "HISTFILE", "HIST", {{"HIST", "DTOS(OPENDATE)"}}},
    {at(Area::Hous), "HOUSEINF", "HOUS", {}},
    {at(Area::Ctrn), "CTRNFILE", "CTRN", {{"CTRN", "BARCODE"}}},
    {at(Area::Cred), "CREDFILE", "CRED", {{"CRED", "CREDTYPE"}}},
    {at(Area::Plus), "PLUSFILE", "PLUS", {{"PLUS", "BARCODE"}}},
    {at(Area::Allo), "ALLOFILE", "ALLO", {{"ALLO", "BAR"}}},
    {at(Area::Purc), "PURCFILE", "PURC",
     {{"PUCO", "BARCODE"}, {"PUSU", "LEFT(BARCODE,2)+SUPPLIER+DELNOTE+DTOS(DATE)"}, {"PUCD", "RIGHT(BARCODE,6)"}}},
    {at(Area::Supp), "SUPPFILE", "SUPP", {{"SUPP", "SUPPLIER"}}},
    {at(Area::Cash), "CASHFILE", "CASH", {}},
    {at(Area::Invo), "INVOFILE", "INVO", {}},
    {at(Area::Take), "TAKEFILE", "TAKE", {{"TAKE", "BAR"}}},
    {at(Area::Xtak), "XTAKFILE", "XTAK", {{"XTAK", "BAR"}}},
    {at(Area::Hida), "HIDAFILE", "HIDA", {}},
    {at(Area::Hisa), "HISAFILE", "HISA", {}},
    {at(Area::Hipu), "HIPUFILE", "HIPU", {}},
    {at(Area::Npur), "NPURFILE", "NPUR",
     {{"NPCO", "BARCODE"}, {"NPSU", "LEFT(BARCODE,2)+SUPPLIER+DELNOTE+DTOS(DATE)"}, {"NPCD", "RIGHT(BARCODE,6)"}}},
    // A linked master product file uses the master's own index PRODINDX.<master>:
    // a second index of its own would go stale whenever the master is edited alone.
    {at(Area::Mapr), "PRODFILE", "MAPR", {{"PROD", "ITEMCODE"}}},
    {at(Area::Desc), "DESCFILE", "DESC", {{"DESC", "ITEMCODE"}}},
};

// Index files of a row for a table file name.
// The index files of a table with the key each must hold: a file that holds
// another is rebuilt on open.
std::vector<tb::IndexFile> indexFiles(const std::vector<IndexSpec>& indexes, const std::string& file) {
  std::vector<tb::IndexFile> files;
  // For tag "TRNW" and file "TRANFILE.A12" the path ends in "TRNWINDX.A12".
  for (const auto& ix : indexes) files.push_back({DATAPATH(INDEXFILENAME(ix.tag, file)), ix.key});
  return files;
}

// Builds every index of `indexes` over the table open in the current area and
// attaches them in order.
bool buildIndexes(const std::vector<IndexSpec>& indexes, const std::string& file) {
  bool ok = true;
  // INDEXON stands left of the &&, so one failed build does not keep the later indexes from being
  // built; `ok` still remembers the failure.
  for (const auto& ix : indexes) ok = tb::INDEXON(ix.key, DATAPATH(INDEXFILENAME(ix.tag, file))) && ok;
  if (!indexes.empty()) ok = tb::SETINDEX(indexFiles(indexes, file)) && ok;
  // The commit also runs after a failed build, so the indexes that did succeed are written.
  return tb::COMMIT() && ok;
}

}  // namespace

const std::vector<JobFileRow>& JOBFILETABLE() { return kJobFiles; }

const JobFileRow* JOBFILEROW(int area) {
  for (const auto& row : kJobFiles)
    if (row.area == area) return &row;
  return nullptr;
}

const JobFileRow* JOBFILEKIND(std::string_view kind) {
  // An empty kind is a prefix of every name and would match the first row.
  if (kind.empty()) return nullptr;
  // The limit of 21 leaves out the linked masters: area 27 has the same base name as area 2, and
  // "DESC" finds no row here.
  for (const auto& row : kJobFiles)
    if (row.area <= 21 && std::string_view(row.base).substr(0, kind.size()) == kind) return &row;
  return nullptr;
}

bool HOUSENUMBEROK(std::string_view house) {
  return house.size() == 3 && (isDigit(house[0]) || isUpper(house[0])) && isDigit(house[1]) &&
         isDigit(house[2]);
}

bool MASTERCODEOK(std::string_view code) {
  return code.size() == 3 && isUpper(code[0]) && isUpper(code[1]) && isUpper(code[2]);
}

bool DESCMASTEROK(std::string_view code) {
  return code.size() == 3 && code[0] == 'M' && code[1] == 'A' && code[2] >= '1' && code[2] <= '9';
}

std::string INDEXFILENAME(std::string_view tag, std::string_view tableFile) {
  // The extension is taken by length, not by looking for the dot: "DESCFILE.MA1" gives "MA1". A
  // name under three characters is used whole, which keeps the subtraction from wrapping round.
  const auto ext = tableFile.size() >= 3 ? tableFile.substr(tableFile.size() - 3) : tableFile;
  return std::string(tag) + "INDX." + std::string(ext);
}

// Nothing is put between folder and name, so DATADISK() must already end in its separator.
std::string DATAPATH(std::string_view name) { return DATADISK() + std::string(name); }

// The old folder is saved in the initialiser list, before the body changes it. Nested guards
// therefore unwind to the outer guard's folder, and an exception restores it too.
DataFolderGuard::DataFolderGuard(const std::string& folder) : old_(DATADISK()) { DATADISK(folder); }
DataFolderGuard::~DataFolderGuard() { DATADISK(old_); }

bool DATAEXISTS(std::string_view name) {
  // With an error code the check does not throw on a file system error: an unreadable folder
  // counts as "not there", and so does a directory of that name.
  std::error_code ec;
  return std::filesystem::is_regular_file(DATAPATH(name), ec);
}

bool FILEUSE(const TableSpec& spec, const std::string& alias) {
  // Tested before USE, which would first close what the area holds.
  if (!DATAEXISTS(spec.file)) return false;
  std::string name = alias;
  if (name.empty()) {
    name = spec.file.substr(0, 4);
    // The cast matters because toupper is undefined for a negative char.
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!tb::USE(DATAPATH(spec.file), name)) return false;
  for (const auto& ix : spec.indexes) {
    const auto indexFile = INDEXFILENAME(ix.tag, spec.file);
    if (!DATAEXISTS(indexFile)) tb::INDEXON(ix.key, DATAPATH(indexFile));
  }
  // Detaches whatever the builds above left attached, so that the list alone decides which index
  // controls the order.
  tb::CLEARINDEX();
  if (!spec.indexes.empty()) tb::SETINDEX(indexFiles(spec.indexes, spec.file));
  return true;
}

bool FILEOPEN(std::string_view code, int area) {
  // The area is selected before any check, so it stays current even when the code is refused or
  // the table is missing.
  tb::SELECT(area);
  const JobFileRow* row = JOBFILEROW(area);
  if (row == nullptr) return true;
  // Areas 1 to 21 also take a master code, because masters keep tables of their own under the same
  // base names, such as GROUFILE.
  const bool codeOk = area == 28   ? DESCMASTEROK(code)
                      : area == 27 ? MASTERCODEOK(code)
                                   : HOUSENUMBEROK(code) || MASTERCODEOK(code);
  if (!codeOk) return false;
  if (area == 28) CONVDESC(std::string(code));
  return FILEUSE({row->base + "." + std::string(code), row->indexes}, row->alias);
}

void ALLOPEN() {
  const std::string house = HOUSE();
  // Single results are ignored: a house need not have every table. Areas 14 to 17 are left for
  // their users to open.
  for (int area : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19, 20, 21}) FILEOPEN(house, area);
  if (MASTERDESC) FILEOPEN(DMASTER, 28);
  if (MASTERPROD) FILEOPEN(MASTER, 27);
}

bool REBUILDINDEXES(int area, std::string_view code) {
  const JobFileRow* row = JOBFILEROW(area);
  return row && buildIndexes(row->indexes, row->base + "." + std::string(code));
}

void CREATEINDEX(std::string_view house, std::string_view kind) {
  // Asks for a new directory scan before the code is checked, so even a refused code causes one.
  NEEDDIRSEARCH(1);
  jobui::WAITPROMPT("X Creating Index files");
  if (!HOUSENUMBEROK(house) && !MASTERCODEOK(house)) return;
  if (!kind.empty()) {
    // No area is selected on this path: the caller must have the table of this kind open in the
    // current area. An unknown kind builds nothing.
    if (const JobFileRow* row = JOBFILEKIND(kind))
      buildIndexes(row->indexes, row->base + "." + std::string(house));
    return;
  }
  tb::AreaGuard keep;
  for (const auto& row : kJobFiles) {
    // Area 27 would only repeat work, since its table and index files have the names of area 2's.
    if (row.area > 21 || row.indexes.empty()) continue;
    const std::string file = row.base + "." + std::string(house);
    if (!DATAEXISTS(file)) continue;
    // A free area leaves the caller's open tables alone; closing it again below lets the next
    // round reuse it.
    tb::SELECT(0);
    if (!tb::USE(DATAPATH(file))) continue;
    buildIndexes(row.indexes, file);
    tb::CLOSE();
  }
}

}  // namespace qv
