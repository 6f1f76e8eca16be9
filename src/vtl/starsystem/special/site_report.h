#pragma once

// The typed report of a special site, shown in the map window. The report-text screen owns it; the sites only call it.

struct StringEntry;

/// Types the current report entry of the CurrentSystem, page by page, with the click sound at each character. The
/// caller holds GraphicsMutex, which is given up while the report waits and held again when it returns.
void ShowReport(StringEntry* clickSound);
