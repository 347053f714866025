#include "app/exchange/UPLOADFTP.h"

namespace qv {

std::vector<UploadItem> UPLOADFTP(const std::vector<UploadItem>&) { return {}; }

}  // namespace qv
