#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "support/owned.h"

inline constexpr int kSlideFontCount = 5;

/// What a slide-show script draws with, and on. While it lives ScreenContext is current; its clip rect and font come
/// back at the end. The caller of every operation holds GraphicsMutex.
class SlideStage {
public:
    Color textColor = kTransparent;
    Color backColor = kTransparent;
    Color fadeColor = kTransparent;
    char verticalAlignment = 'B'; ///< Of captions: 'T' at the top, 'M' in the middle, any other at the bottom.
    char textEffect = 0;          ///< 'T' outlines the text.

    SlideStage();
    ~SlideStage();
    SlideStage(const SlideStage&) = delete;
    SlideStage& operator=(const SlideStage&) = delete;

    /// Limits drawing to an area of that size in the middle of the screen, whose corner becomes the origin.
    void setSize(Extent size);
    const Rect& area() const { return stageArea; }

    /// Loads the file into the slot first, unless its name is empty.
    void selectFont(int slot, const std::string& file);
    void loadPictures(const std::string& file);

    void drawPicture(int index, Point at = {}, int scale = 0, int degrees = 0);
    /// The flagship with the modules that it has fitted, built the first time; drawn with nearest-pixel scaling.
    void drawFlagship(Point at = {}, int scale = 0, int degrees = 0);
    void drawLine(const Line& line) const;
    void drawText(Point at, std::string_view text) const;

    // These cross-fade up to 15 lines, and return when that is done.
    void fadeCaptionIn(std::string_view text);
    void fadeCaptionOut() const;

private:
    using Pictures = Owned<FrameSet, FrameSet_Delete>;

    struct RotatedPicture {
        const Frame* source = nullptr;
        int degrees = 0;
        Pictures copy;
    };

    struct CaptionLine {
        int baseline;
        std::string text;
    };

    Frame* rotatedPicture(const Frame* source, int degrees);
    void stamp(Frame* picture, Point at, int scale, int degrees, ScaleMethod method);
    void drawTextIn(Color color, Color outline, Point at, std::string_view text) const;
    void drawCaption(Color text, Color outline) const;
    void crossFadeCaption(Color text, Color outline) const;

    DrawContext* outerContext;
    Font* outerFont;
    Rect outerClip;

    Rect stageArea;
    std::array<Owned<Font, Font_Delete>, kSlideFontCount> fonts;
    Pictures pictures;
    Pictures flagship;
    RotatedPicture rotated;
    std::vector<CaptionLine> caption;
    Rect captionArea;
};
