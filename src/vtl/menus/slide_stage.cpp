/*
 * Holds the drawing state of a running slide show and carries out its drawing operations on
 * ScreenContext. The constructor saves the context, font and clip rect that it replaces, and the
 * destructor puts them back. Pictures and the flagship share one stamping path, which rotates
 * through a one-entry cache. Captions are kept as lines with baselines, so that fading one out can
 * redraw the same lines in the fade colour.
 */
#include "vtl/menus/slide_stage.h"

#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/gfx_resources.h"
#include "graphics/screen.h"
#include "support/text_scan.h"
#include "vtl/core_content.h"
#include "vtl/menus/flagship_picture.h"
#include "vtl/screen/screen_drawing.h"

namespace {

constexpr std::size_t kMaxCaptionLines = 15;
constexpr int kFullTurnDegrees = 360;

std::vector<std::string_view> SplitTextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Lines past the fifteenth are dropped. Trimming also takes the carriage return of a CR LF
    // line end.
    while (!text.empty() && lines.size() < kMaxCaptionLines)
        lines.push_back(TrimEnd(TakeLine(text), "\r\n"));
    return lines;
}

} // namespace

// Members are initialised in the order of their declaration, so ScreenContext is already current
// when the font is exchanged. The saved font and clip rect are therefore those of ScreenContext,
// not of the outer context.
SlideStage::SlideStage() : outerContext(Context_MakeCurrent(ScreenContext)), outerFont(Context_SetFont(nullptr)) {
    Context_GetClipRect(outerClip);
    Context_SetBgColor(kBlack);
}

// Font and clip rect go back while ScreenContext is still current; switching the context first
// would set them on the wrong one. The slot fonts are deleted only after this body, when the outer
// font is selected again.
SlideStage::~SlideStage() {
    Context_SetFont(outerFont);
    Context_SetClipRect(&outerClip);
    Context_MakeCurrent(outerContext);
}

void SlideStage::setSize(Extent size) {
    stageArea = CenteredOnScreen(size);
    Context_SetClipRect(&stageArea);
}

// An empty name selects again what the slot already holds. A slot outside 0 to 4 makes at() throw;
// a negative one becomes a huge index in the cast.
void SlideStage::selectFont(int slot, const std::string& file) {
    auto& font = fonts.at(static_cast<std::size_t>(slot));
    if (!file.empty())
        font.reset(Font_LoadFile(file.c_str()));
    Context_SetFont(font.get());
}

void SlideStage::loadPictures(const std::string& file) {
    // The cache recognises its source by address, which may lie in the set about to be replaced,
    // so it must be emptied with it.
    rotated = {};
    pictures.reset(FrameSet_LoadFile(file.c_str()));
}

// Remembers only the last rotation, so a picture redrawn at the same angle is not rotated again.
// The angle is reduced to one turn and negated: 450 degrees become -90. The returned frame belongs
// to the cache and lasts until the next different rotation or loadPictures.
Frame* SlideStage::rotatedPicture(const Frame* source, int degrees) {
    if (source != rotated.source || degrees != rotated.degrees)
        rotated = {source, degrees, Pictures{Frame_Rotate(source, -(degrees % kFullTurnDegrees))}};
    return FrameSet_FirstFrame(rotated.copy.get());
}

void SlideStage::stamp(Frame* picture, Point at, int scale, int degrees, ScaleMethod method) {
    if (picture && degrees != 0)
        picture = rotatedPicture(picture, degrees);
    const int oldScale = Draw_SetScale(scale);
    const ScaleMethod oldMethod = Draw_SetScaleMode(method);
    Draw_Stamp({at, picture});
    Draw_SetScaleMode(oldMethod);
    Draw_SetScale(oldScale);
}

void SlideStage::drawPicture(int index, Point at, int scale, int degrees) {
    stamp(Frame_AtIndex(FrameSet_FirstFrame(pictures.get()), index), at, scale, degrees, ScaleMethod::Bilinear);
}

void SlideStage::drawFlagship(Point at, int scale, int degrees) {
    if (!flagship)
        flagship.reset(DrawFlagshipWithModules());
    stamp(FrameSet_FirstFrame(flagship.get()), at, scale, degrees, ScaleMethod::Nearest);
}

void SlideStage::drawLine(const Line& line) const {
    Context_SetFgColor(textColor);
    Draw_Line(line);
}

void SlideStage::drawText(Point at, std::string_view text) const {
    drawTextIn(textColor, backColor, at, text);
}

void SlideStage::drawTextIn(Color color, Color outline, Point at, std::string_view text) const {
    const TextRecord record{at, text, TextAlign::Center};
    if (textEffect == 'T') {
        Font_DrawOutlinedText(record, color, outline);
    } else {
        Context_SetFgColor(color);
        Font_DrawText(record);
    }
}

void SlideStage::drawCaption(Color text, Color outline) const {
    for (const CaptionLine& line : caption)
        drawTextIn(text, outline, {ScreenWidth / 2, line.baseline}, line.text);
}

void SlideStage::crossFadeCaption(Color text, Color outline) const {
    // The area is copied before the new caption is drawn over it, as the transition needs the old
    // look to fade from.
    Screen_CopyToTransition(&captionArea);
    DrawBatch batch;
    drawCaption(text, outline);
    Screen_StartTransition(kCrossFade, &captionArea);
}

void SlideStage::fadeCaptionIn(std::string_view text) {
    const std::vector<std::string_view> lines = SplitTextLines(text);
    int leading = 0;
    Context_GetFontLeading(leading);
    const int height = static_cast<int>(lines.size()) * leading;
    const int spare = stageArea.extent.height - height;
    // With 3 lines, a leading of 20 and a stage 240 high, the text takes 60 and leaves 180 spare.
    // The first baseline is then 20 at the top, 90 in the middle or 180 at the bottom, where the
    // last line sits at 220. The caption area reaches one leading above the first baseline and one
    // below the last, here from 160 to 240.
    int baseline = verticalAlignment == 'T' ? leading : verticalAlignment == 'M' ? spare / 2 : spare;

    captionArea = {stageArea.corner + Point{0, baseline - leading}, {stageArea.extent.width, height + leading}};
    caption.clear();
    for (const std::string_view line : lines) {
        caption.push_back({baseline, std::string{line}});
        baseline += leading;
    }
    // Drawn first in the fade colour without a transition, so that the cross-fade changes only the
    // colour of the letters.
    drawCaption(fadeColor, fadeColor);
    crossFadeCaption(textColor, backColor);
}

void SlideStage::fadeCaptionOut() const {
    crossFadeCaption(fadeColor, fadeColor);
}
