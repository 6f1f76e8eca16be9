// The display driver on OpenGL: the screens are textures, which the graphics card stretches over a window of any size.

#include <GL/gl.h>
#include <SDL_error.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

#include "graphics/dirty_box.h"
#include "graphics/sdl/driver.h"
#include "graphics/sdl/pixel_bytes.h"
#include "graphics/sdl/scalers/scalers.h"
#include "graphics/sdl/screens.h"
#include "graphics/sdl/surface.h"
#include "support/log.h"
#include "support/options.h"

namespace {

// Powers of two; twice that under a software scaler. The picture lies in the top left corner.
constexpr int kTextureWidth = 512;
constexpr int kTextureHeight = 256;

// These double the picture on the processor before upload. ScaleBilinear is absent because it is a
// mere texture filter.
constexpr Flags<GfxFlag> kSoftwareScalers{GfxFlag::ScaleBiAdapt, GfxFlag::ScaleBiAdv, GfxFlag::ScaleTriScan,
                                          GfxFlag::ScaleHq};

// The dirty rect is in pixels of the logical screen, even when the texture holds the doubled
// picture. A name of 0 means that no texture exists.
struct GlScreenTexture {
    SDL_Surface* scaled = nullptr; ///< The doubled screen, under a software scaler.
    GLuint name = 0;
    std::optional<Rect> dirty; ///< What is still to be uploaded.
};

// The extra screen is never shown and has no texture.
GlScreenTexture MainTexture;
GlScreenTexture TransitionTexture;
constexpr std::array kTextures{&MainTexture, &TransitionTexture};

std::atomic<bool> TransitionChanged;
Scaler ScalerFunc;
// Set by the preprocess step, so that has to run before anything is drawn.
Rect PictureArea; ///< Of the frame being composed.

// Writes to whichever texture is bound. OpenGL wants the row length in pixels, so a pitch of 1280
// bytes at 4 bytes a pixel becomes 320.
void Upload(SDL_Surface* surface, const SDL_Rect& rect) {
    const CanvasLock lock{surface};
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / surface->format->BytesPerPixel);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, GL_RGBA, GL_UNSIGNED_BYTE,
                    RowOf<Pixel32>(*surface, rect.y) + rect.x);
    // Back to tightly packed rows, which CreateTextures relies on for its black pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Refresh(const GlScreenTexture& texture, SDL_Surface* canvas, SDL_Rect rect) {
    if (ScalerFunc == nullptr) {
        Upload(canvas, rect);
        return;
    }
    ScalerFunc(*canvas, *texture.scaled, rect);
    // The scaler has written a doubled area: a rect at 10,20 of 30x40 is uploaded as one at 20,40
    // of 60x80.
    Upload(texture.scaled, Doubled(rect));
}

void ScissorTo(const Rect& rect) {
    const auto across = [](int pixels) { return pixels * PictureArea.extent.width / ScreenWidth; };
    const auto down = [](int pixels) { return pixels * PictureArea.extent.height / ScreenHeight; };
    // glScissor counts from the bottom of the window, so the box starts after the rows beneath the
    // rect. Were the screen 200 rows high and shown 600 high, a rect at row 50 with 30 rows would
    // leave 120 below it and start 360 pixels up.
    const int rowsBelow = ScreenHeight - rect.extent.height - rect.corner.y;
    glScissor(PictureArea.corner.x + across(rect.corner.x), PictureArea.corner.y + down(rowsBelow),
              std::max(across(rect.extent.width), 0), std::max(down(rect.extent.height), 0));
    glEnable(GL_SCISSOR_TEST);
}

// The quad always spans the whole picture area, and a rect merely clips it, so texture coordinates
// never depend on the rect.
void PGX_GL_DrawQuad(Color color, const Rect* rect) {
    glColor4ub(color.r, color.g, color.b, color.a);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    (color.a == kOpaque ? glDisable : glEnable)(GL_BLEND);
    if (rect != nullptr)
        ScissorTo(*rect);

    glBegin(GL_TRIANGLE_FAN);
    for (const Point corner : {Point{0, 0}, Point{1, 0}, Point{1, 1}, Point{0, 1}}) {
        // The picture fills just part of the texture. Under a software scaler both are doubled, so
        // the same fractions hold.
        glTexCoord2d(corner.x * double{ScreenWidth} / kTextureWidth, corner.y * double{ScreenHeight} / kTextureHeight);
        glVertex2i(PictureArea.corner.x + corner.x * PictureArea.extent.width,
                   PictureArea.corner.y + corner.y * PictureArea.extent.height);
    }
    glEnd();
    // A box left on would also clip the next frame's glClear and its unclipped quads.
    glDisable(GL_SCISSOR_TEST);
}

// A pending dirty rect is kept rather than replaced by the dirty box: after a mode set it covers
// the whole screen, and the box might be smaller.
void PGX_GL_Preprocess(Redraw reason, int /*transitionAmount*/, int /*fadeAmount*/) {
    const bool keepAspect = opt_keepaspectratio;
    PictureArea = PGX_GL_PictureArea(VideoWidth, VideoHeight, keepAspect);
    if (keepAspect)
        glClear(GL_COLOR_BUFFER_BIT);

    // The textures keep the whole picture, so a fade or an exposed window needs no upload of its own.
    if (reason == Redraw::ModeChange)
        MainTexture.dirty = kWholeScreen;
    else if (!MainTexture.dirty)
        MainTexture.dirty = BBox_get();
    // Reading and clearing in one step keeps a mark that another thread sets just afterwards for
    // the next frame.
    if (TransitionChanged.exchange(false))
        TransitionTexture.dirty = kWholeScreen;
}

void PGX_GL_DrawScreen(Screen screen, std::uint8_t alpha, const Rect* rect) {
    GlScreenTexture& texture = screen == Screen::Transition ? TransitionTexture : MainTexture;
    // Bound before the refresh, because the upload goes to the bound texture.
    glBindTexture(GL_TEXTURE_2D, texture.name);
    if (texture.dirty)
        Refresh(texture, PGX_ScreenCanvas(screen), ToSdlRect(*texture.dirty));
    // Drawing the same screen again in this frame, as for the fade-exempt rect, then uploads
    // nothing.
    texture.dirty.reset();
    glEnable(GL_TEXTURE_2D);
    // White leaves the texture's colours as they are, so the alpha alone decides the blend.
    PGX_GL_DrawQuad({kWhite.r, kWhite.g, kWhite.b, alpha}, rect);
}

void PGX_GL_DrawColor(Color color, const Rect* rect) {
    glDisable(GL_TEXTURE_2D);
    PGX_GL_DrawQuad(color, rect);
}

void DrawEveryOtherRow(int firstRow, float level) {
    // A line through the middle of a pixel row falls on that row and not on its neighbour.
    constexpr double kRowCentre = 0.5;
    glColor3f(level, level, level);
    glBegin(GL_LINES);
    for (int y = firstRow; y < VideoHeight; y += 2) {
        glVertex2d(0, y + kRowCentre);
        glVertex2d(VideoWidth, y + kRowCentre);
    }
    glEnd();
}

void DrawScanlines() {
    constexpr float kEvenRowShare = 0.85F;
    constexpr float kOddRowLevel = 0.2F;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The result is the line's level times what is there: white drops to 0.85 and black stays
    // black.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    DrawEveryOtherRow(0, kEvenRowShare);
    // Odd rows become 0.2 + 0.2 x their value: even black ones glow a little.
    glBlendFunc(GL_ONE, GL_SRC_COLOR);
    DrawEveryOtherRow(1, kOddRowLevel);
}

// Scanlines come last, over fades and transitions as well, and run across the full window in
// window pixels.
void PGX_GL_Postprocess() {
    if (GfxFlags.has(GfxFlag::Scanlines))
        DrawScanlines();
    SDL_GL_SwapBuffers();
}

constexpr GfxBackend kBackend{PGX_GL_Preprocess, PGX_GL_Postprocess, PGX_GL_DrawScreen, PGX_GL_DrawColor};

struct ColorDepth {
    int bits;
    int redAndBlueBits;
    int greenBits;
};

// Tried in this order until one works, the deepest first.
constexpr std::array<ColorDepth, 3> kDepthsToTry{{{32, 8, 8}, {24, 8, 8}, {16, 5, 6}}};

const char* GlString(GLenum name) {
    return reinterpret_cast<const char*>(glGetString(name));
}

bool PGX_GL_SetModeDepth(const ColorDepth& depth, Flags<GfxFlag> flags) {
    // SDL reads these attributes when it creates the context, so they must be set before the mode.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, depth.redAndBlueBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, depth.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, depth.redAndBlueBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const SDL_Surface* window =
        SDL_SetVideoMode(VideoWidth, VideoHeight, depth.bits, SDL_OPENGL | SDL_ANYFORMAT | FullScreenBit(flags));
    if (window == nullptr) {
        LogPrint(LogLevel::Error, "Couldn't set OpenGL %ix%ix%i video mode: %s", VideoWidth, VideoHeight, depth.bits,
                 SDL_GetError());
        return false;
    }
    LogPrint(LogLevel::Info, "Set the resolution to: %ix%ix%i (surface reports %ix%ix%i)", VideoWidth, VideoHeight,
             depth.bits, window->w, window->h, window->format->BitsPerPixel);
    // glGetString needs a current context, so this can come only after the mode is set.
    LogPrint(LogLevel::Info, "OpenGL renderer: %s version: %s", GlString(GL_RENDERER), GlString(GL_VERSION));
    return true;
}

bool RebuildSurfaces(Flags<GfxFlag> flags) {
    // The layout comes first, since the scaler is prepared for the canvas's pixel format. Without
    // a software scaler, ScalerFunc stays null as PGX_GL_Release left it.
    if (!Screens_SetLayout(kRgbaLayout))
        return false;
    if (!flags.hasAny(kSoftwareScalers))
        return true;
    ScalerFunc = Scale_PrepPlatform(flags, *PGX_ScreenCanvas(Screen::Main)->format);
    return Screens_ReplaceBuffer(MainTexture.scaled, 2) && Screens_ReplaceBuffer(TransitionTexture.scaled, 2);
}

void PrepareContext() {
    glViewport(0, 0, VideoWidth, VideoHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one window pixel, with y growing downwards as on the logical screen.
    glOrtho(0, VideoWidth, VideoHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Clearing on both sides of the swap blanks both buffers. It precedes glDepthMask, which would
    // keep glClear from touching the depth buffer.
    SDL_GL_SwapBuffers();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DITHER);
    glDepthMask(GL_FALSE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Multiplies texels by the quad's colour, which is how a screen gets its alpha.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CreateTextures(Flags<GfxFlag> flags) {
    const int zoom = ScalerFunc != nullptr ? 2 : 1;
    const GLint filter = ScalerFunc != nullptr || flags.has(GfxFlag::ScaleBilinear) ? GL_LINEAR : GL_NEAREST;
    // Linear filtering reads one texel beyond the picture, so the rest must not be left undefined.
    const std::vector<Pixel32> black(static_cast<std::size_t>(zoom * kTextureWidth * zoom * kTextureHeight));
    for (GlScreenTexture* texture : kTextures) {
        glGenTextures(1, &texture->name);
        glBindTexture(GL_TEXTURE_2D, texture->name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        // Stored without alpha, so whatever the canvas holds in that byte cannot make the picture
        // transparent.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, zoom * kTextureWidth, zoom * kTextureHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, black.data());
        // The new texture is black, so the first draw has to upload everything.
        texture->dirty = kWholeScreen;
    }
}

/// Before a mode set, while the context that owns them is still current.
void DeleteTextures() {
    for (GlScreenTexture* texture : kTextures) {
        if (texture->name != 0)
            glDeleteTextures(1, &texture->name);
        // Makes a second call harmless, and a call before any context exists makes no OpenGL call.
        texture->name = 0;
    }
}

} // namespace

int PGX_GL_SetVideoMode(Flags<GfxFlag> flags, int width, int height, bool toggle) {
    // A mode set may replace the context, so the textures go even on a toggle, while the doubled
    // surfaces and the scaler stay.
    if (toggle)
        DeleteTextures();
    else
        PGX_GL_Release();

    // Stored first, because the depth attempts and PrepareContext read the size from here.
    VideoWidth = width;
    VideoHeight = height;
    if (std::ranges::none_of(kDepthsToTry,
                             [flags](const ColorDepth& depth) { return PGX_GL_SetModeDepth(depth, flags); })) {
        LogPrint(LogLevel::Error, "Couldn't set any OpenGL %ix%i video mode!", width, height);
        return -1;
    }
    if (!toggle && !RebuildSurfaces(flags))
        return -1;
    PrepareContext();
    CreateTextures(flags);
    // Set last, so a failure on the way leaves the null that the display put there.
    CurrentGfxBackend = &kBackend;
    return 0;
}

void PGX_GL_Release() {
    DeleteTextures();
    for (GlScreenTexture* texture : kTextures)
        Screens_FreeBuffer(texture->scaled);
    ScalerFunc = nullptr;
}

void PGX_GL_MarkTransitionDirty() {
    // Just a flag, because the OpenGL work belongs to the thread that holds the context.
    TransitionChanged = true;
}

// Each side is limited by what the other allows, and the rest is split into margins. With a 4:3
// screen, a 1920x1080 window gives 1440x1080 at 240,0. Multiplying before dividing keeps the
// whole-number ratio from being cut to 1.
Rect PGX_GL_PictureArea(int windowWidth, int windowHeight, bool keepAspect) {
    const int width = keepAspect ? std::min(windowWidth, windowHeight * ScreenWidth / ScreenHeight) : windowWidth;
    const int height = keepAspect ? std::min(windowHeight, windowWidth * ScreenHeight / ScreenWidth) : windowHeight;
    return {{(windowWidth - width) / 2, (windowHeight - height) / 2}, {width, height}};
}
