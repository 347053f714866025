// The table creators: every table of a house, of a master file and the
// letterhead table is created from its template structure table
// TEMPLATES()<KIND>MSTR.DBF. Creating replaces any file of that name with an
// empty table of the template's structure; the creators then build the new
// table's indexes and close every table. Each answers false when the table
// could not be made (the table engine has reported why) or when the code is not
// a valid house or master code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// TEMPLATES() + name + ".DBF".
std::string TEMPLATEPATH(std::string_view name);
// Creates DATADISK()<file> from template `templateName` in the current work
// area and leaves it open there under `alias` (default: as the engine names it).
bool CREATEFROMTEMPLATE(const std::string& file, std::string_view templateName,
                        const std::string& alias = "");

// <kind>FILE.<house> from <kind>MSTR.DBF ("NPUR" from PURCMSTR.DBF), with its
// indexes.
bool FILEMAKE(std::string_view house, std::string_view kind);
bool HOUSMAKE(std::string_view house);
// BARSMSTR.DBF for stock type 1, else BARSMST2.DBF.
bool BARSMAKE(std::string_view house, int stockType);
// PRODMST2.DBF while PLONGDESC() is on, else PRODMSTR.DBF. `code` is a house
// number or a master code.
bool PRODMAKE(std::string_view code);
// With fill, the default categories of the settings folder (GROUMAST.NO2 for a
// stock type above 1, else GROUMAST.NO1), every one tax-rated.
bool GROUMAKE(std::string_view house, int stockType, bool fill = true);
bool CASHMAKE(std::string_view house);
bool TAKEMAKE(std::string_view house);
bool XTAKMAKE(std::string_view house);
bool INVOMAKE(std::string_view house);
bool HIDAMAKE(std::string_view house);
bool HISAMAKE(std::string_view house);
bool HIPUMAKE(std::string_view house);
// The text file AREPFILE.<house> with the four empty headed sections.
bool AUDIMAKE(std::string_view house);
// INVOICE.DAT in the settings folder.
bool INVOICEMAKE();
// A master description file DESCFILE.<code> ("MA1".."MA9") with its index.
// The description length comes from the house's stock type when the house
// exists, else from longDescriptions, else it is asked (false when cancelled).
// copyFromHouse: copy the house's product descriptions without asking; when
// false the user is asked.
bool DESCMAMAKE(std::string_view code, std::string_view house = "   ", bool copyFromHouse = false,
                std::optional<bool> longDescriptions = std::nullopt);
// The key of a master's bars table (its list of linked houses).
inline constexpr const char* kMasterBarsKey = "PADR(STR(DIVISION,1)+ALLTRIM(NAME)+ALLTRIM(LOCATION),40)";

// The companion tables of master product file `code` (switches as the master
// menus pass them: bars only, results and divisions only, the settings table).
bool MASTMAKE(std::string_view code, bool a = false, bool b = false, bool c = false);

// Writes category n (1..20) with the default values into the current record of
// a categories table: "Category nn", tenths, tax-rated, days shown, containers.
bool PUTDEFAULTCATEGORY(int n);

// The text AUDIMAKE writes: the four headed sections of a new audit report.
std::string NEWAUDITREPORT();

}  // namespace qv
