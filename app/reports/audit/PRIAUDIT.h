// The print of the auditor's audit report, "AUDIT REPORT": 40 lines of the text
// a page under the house block, headings bold and underlined, with the
// manager's and the auditor's signature boxes.
#pragma once

namespace qv {

// Standalone: in its own print session and document; else into the document a
// report set has open.
void PRINTAUDITREP(bool standalone);

}  // namespace qv
