// The current user's Desktop, Documents, Downloads and OneDrive folders, and the
// word messages use for the hard-disk backup location. Each is worked out once
// per run on first use and then kept; a call with a value replaces the kept
// value. Folders end in "/".
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::string CDESKTOP();
std::string CDESKTOP(const std::string& folder);
std::string CDOCUMENTS();
std::string CDOCUMENTS(const std::string& folder);
std::string CDOWNLOADS();
std::string CDOWNLOADS(const std::string& folder);

// The user's OneDrive folder, or "notfound/" when there is none.
std::string CONEDRIVE();
std::string CONEDRIVE(const std::string& folder);
inline constexpr std::string_view kOneDriveNotFound = "notfound/";

// "OneDrive" when the hard-disk backup folder's path contains "OneDrive", else
// "Hard Disk".
std::string CHARDBACKDESC();
std::string CHARDBACKDESC(const std::string& word);

// The text with references of the form %NAME% replaced by the environment
// variable's value.
std::string ENVTOTEXT(std::string_view text);

// Forgets every kept value, as a new run would (for tests).
void FORGETUSERFOLDERS();

}  // namespace qv
