// The job backup: every table of one house packed into "<house>-<yyyymmdd>.QVB"
// and filed in the house's folder on the external backup drive, in the
// hard-disk backup folder and, when the cloud upload is set up, in the cloud
// queue; with the house's catalogue and its linked master files beside it. The
// same with a master code backs up that master ("<code>-MASTPROD.QVB" or
// "<code>-MASTDESC.QVB"). The house's tables are only read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// Without a code asks for the house; with one backs up that master.
void BACKJOB(const std::string& masterCode = "");
// The backup of a house (or master) already chosen. True when it completed.
bool BACKUPHOUSE(const std::string& code, bool master = false);

// The files of a job archive, as names in the data folder: HOUSEINF.<house>
// first, then every "????FILE.<house>" in name order. Index files and anything
// else are left out.
std::vector<std::string> JOBARCHIVEFILES(const std::string& house);
// The files of a master archive: every "*.<code>", index files included.
std::vector<std::string> MASTERARCHIVEFILES(const std::string& code);

// A table of `names` with a commit journal beside it (a program stopped in the
// middle of a commit) is opened once, which rolls the commit back, so that no
// half-written table is archived. "" when all are settled, else the first
// that could not be.
std::string SETTLEJOURNALS(const std::vector<std::string>& names);

// Writes `archive` (a new archive replacing one of that name only when whole)
// from files of the data folder, then reads it back whole. 0 on success, else
// the ZIP layer's error; `text` says what failed.
int WRITEARCHIVE(const std::string& archive, const std::vector<std::string>& names, std::string* text = nullptr);
// The same from files anywhere: each file (a path) under its entry name.
struct ArchivedFile {
  std::string path, entry;
};
int WRITEARCHIVE(const std::string& archive, const std::vector<ArchivedFile>& files, std::string* text = nullptr);

// The house's files archived into its folder of the hard-disk backup folder
// under the job backup's name for `closing`; an archive of that name already
// there is kept unless `replace`. `ok` tells whether the backup is there; the
// answer is the text for the house's line (" - <location> Backup Done").
std::string HARDDISKBACKUP(const std::string& house, Date closing, bool replace, bool* ok);

// Writes the catalogue HOUSE<house>.DBF of the house record open in the
// current area into `folder`. False on failure.
bool WRITECATALOGUE(const std::string& house, const std::string& folder);

// What a house folder's catalogue says of its house; nullopt when there is
// none or it cannot be read (a catalogue from outside may be damaged).
struct Catalogue {
  std::string name, location;  // trimmed
  int stockType = 0;
};
std::optional<Catalogue> READCATALOGUE(const std::string& folder, const std::string& house);

// Whether a name is one the cloud queue holds: a job or master archive, or a
// master file of a job queued as "<house>-PRODFILE.<m>" and the like.
bool CLOUDQUEUENAME(const std::string& name);

}  // namespace qv
