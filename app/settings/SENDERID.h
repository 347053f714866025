// This installation's sender id: the five capitals or digits that name it in
// the job attachments it sends ("QVSQ-<sender>-...") and that let the start-up
// import pass over its own. SUPPORT.TXT may give one; otherwise one is made at
// random once and kept in the settings folder (SENDERID.TXT), never in
// DEFAULTS.DAT, so that a configuration restored on another computer does not
// give two computers one id.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Five characters, each a capital A-Z or a digit.
bool SENDERIDOK(std::string_view id);

// The sender id in use: SENDERID() when set (SUPPORT.TXT, read here when the
// support settings are not loaded yet), else the one kept in
// SETTINGS() + "SENDERID.TXT", made and kept there on first use. SENDERID() is
// set to it. "" when the id given is not SENDERIDOK, or none could be kept.
std::string OWNSENDERID();

}  // namespace qv
