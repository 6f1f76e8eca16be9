#include "vtl/starsystem/special/site_report.h"

#include "resources/string_table.h"
#include "support/log.h"
#include "vtl/starsystem/system_visit.h"

// Until the report-text screen types it, a site's report goes to the log, so that a player of a test build can read it.

void ShowReport(StringEntry* /*clickSound*/) {
    const StringEntry* page = CurrentSystem ? CurrentSystem->report : nullptr;
    const char* text = StringEntry_Text(page);
    LogPrint(LogLevel::Info, "Report, page %d: %s", StringEntry_Index(page), text ? text : "");
}
