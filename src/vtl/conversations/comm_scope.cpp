/*
 * Draws a sound trace and a speech slider from two separate static states, each filled by its init
 * before its draw shows anything. The trace is composed in an off-screen frame and stamped as a
 * whole; without samples the bare background is stamped instead. The slider draws only when its
 * position has changed or a redraw was forced.
 */
#include "vtl/conversations/comm_scope.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "sound/oscilloscope.h"
#include "sound/speech/speech_track.h"
#include "vtl/screen/screen_drawing.h"

namespace {

// Also the size of the sample buffer in OscilloscopeDraw, so the trace width must stay capped to
// it.
constexpr int kMaxTraceWidth = 128;

struct Scope {
    Frame* background = nullptr;
    Frame* drawable = nullptr; ///< Kept for the rest of the run once made.
    Color line;
    Extent trace;
};

struct Slider {
    Stamp track;
    Stamp button;
    int travel = 0;
    int lastPosition = -1;
    bool forceRedraw = false;
};

Scope scope;
Slider slider;

Extent FrameSize(const Frame* frame) {
    Rect rect;
    Frame_GetRect(frame, rect);
    return rect.extent;
}

// Joins neighbouring samples, one pixel column each, shifted by 1 to clear the border: samples 4,
// 6, 5 give lines (1,5)-(2,7) and (2,7)-(3,6).
void DrawTrace(std::span<const std::uint8_t> samples) {
    FrameDrawing into{scope.drawable};
    Draw_Stamp({{0, 0}, scope.background});
    Context_SetFgColor(scope.line);
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const int x = static_cast<int>(i);
        Draw_Line({{x + 1, samples[i] + 1}, {x + 2, samples[i + 1] + 1}});
    }
}

} // namespace

void OscilloscopeInit(Frame* background) {
    scope.background = background;
    if (scope.drawable != nullptr || background == nullptr)
        return;
    const Extent size = FrameSize(background);
    scope.drawable = FrameSet_FirstFrame(FrameSet_New(FrameSetFlag::Pixmap, size.width, size.height, 1));
    scope.line = Frame_GetPixel(background, {size.width / 2, size.height / 2});
    scope.trace = {std::min(size.width - 2, kMaxTraceWidth), size.height - 2};
}

void OscilloscopeDraw() {
    if (CommScopeHidden != 0 || scope.background == nullptr)
        return;
    std::array<std::uint8_t, kMaxTraceWidth> samples{};
    // A line needs two samples, so a trace narrower than that falls back to the background.
    const int width = std::max<int>(scope.trace.width, 0);
    if (scope.drawable != nullptr && width > 1 && GraphForegroundStream(samples.data(), width, scope.trace.height)) {
        DrawTrace(std::span{samples}.first(static_cast<std::size_t>(width)));
        Draw_Stamp({{0, 0}, scope.drawable});
    } else {
        Draw_Stamp({{0, 0}, scope.background});
    }
}

// Clearing the whole state lets the next OscilloscopeInit make a new drawable instead of keeping
// the freed one.
void OscilloscopeUninit() {
    if (scope.drawable != nullptr)
        FrameSet_Destroy(Frame_Owner(scope.drawable));
    scope = Scope{};
}

void SpeechSliderInit(int x, int y, int width, Frame* track, Frame* button) {
    const int buttonHeight = FrameSize(button).height;
    const int trackHeight = FrameSize(track).height;
    slider.track = {{x, y}, track};
    // Half the height difference goes above the track: a button 9 high on a track 5 high starts 2
    // pixels higher.
    slider.button = {{x, y - (buttonHeight - trackHeight) / 2}, button};
    slider.travel = width - FrameSize(button).width;
    slider.lastPosition = -1;
    slider.forceRedraw = true;
}

void SpeechSliderSetButton(Frame* button) {
    slider.button.frame = button;
    slider.forceRedraw = true;
}

void SpeechSliderDraw() {
    if (CommSliderHidden != 0 || slider.track.frame == nullptr)
        return;
    const int position = GetTrackPosition(std::max(slider.travel, 0));
    if (position == slider.lastPosition && !slider.forceRedraw)
        return;
    slider.button.origin.x = static_cast<std::int16_t>(slider.track.origin.x + position);
    slider.lastPosition = position;
    slider.forceRedraw = false;
    DrawBatch batch;
    Draw_Stamp(slider.track);
    Draw_Stamp(slider.button);
}
