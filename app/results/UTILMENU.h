// The Main Menu's "YTD, History, etc" menu: the year-to-date figures, the
// history records, and the takings excluding tax of a bar whose period spans a
// change of the tax rate.
#pragma once

namespace qv {

void UTILMENU();
// A bar's takings excluding tax typed in place of the figure derived at the
// current rate; never above its takings including tax, never below 0.
void TAKEEXCL();

}  // namespace qv
