// The output device: F8 (TOGGLEDEVICE) moves PRINTDEVICE on to the next device and
// SHOWDEVICE shows it on the line below the status line. The print-settings screen
// lives with the print session.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The devices in F8 order: "PRE", "PRN", "PDF", then "FAX" when an installed
// printer's name contains "fax" in any case.
std::vector<std::string> OUTPUTDEVICES(const std::vector<std::string>& printerNames);
// The device after `current` in that order; after the last, or for a device not in
// the list, the first.
std::string NEXTDEVICE(std::string_view current, const std::vector<std::string>& printerNames);

// "Device:F8 Preview Window" (two blanks for "F8" without the key): 24 characters.
std::string DEVICETEXT(std::string_view device, bool showKey = true);

// F8: PRINTDEVICE becomes the next device, which is then shown.
void TOGGLEDEVICE();
// Writes DEVICETEXT(PRINTDEVICE()) below the status line, from the last column
// minus 24, in slot 2, with the text cursor hidden meanwhile.
void SHOWDEVICE(bool showKey = true);

}  // namespace qv
