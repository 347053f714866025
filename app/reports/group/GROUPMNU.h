// The Opening Menu's "Group Reports": a group picked or created, then its menu
// of printed reports, workbooks, linked houses, settings and deletion, and the
// report menu under the first two.
#pragma once

#include <string>

#include "app/reports/group/GROUPS.h"

namespace qv {

void GROUPMENU();

// The reports of the group: printed, or with `workbook` written as workbooks.
void GROUPREPMENU(const std::string& code, const GroupSettings& settings, bool workbook);

}  // namespace qv
