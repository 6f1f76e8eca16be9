#pragma once

// The two lines of text in the middle of the after-battle report, which fade in and out over its grey panel.

#include "graphics/geometry.h"

enum class ReportFade { In, Out };

/// Fades both lines in the micro font, centred on the panel whose corner is given. A key makes the fade jump to its
/// end. The caller holds GraphicsMutex, which is released while the keys are tested.
void FadeReportLines(Point panel, const char* first, const char* second, ReportFade fade);
