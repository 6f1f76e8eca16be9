/*
 * Loads a list of images, one per line with optional numbers after the name, into a frame set. The
 * list is the file itself or, when the file starts with the ZIP signature, the text found at the
 * same path after mounting that archive. Lines become cels, each holding a loaded canvas, and the
 * cels then hand their canvases to the frames. Blank or overlong lines and images that fail to
 * load are skipped, so frame numbers count the loaded images, not the lines.
 */
#include "graphics/frame.h"
#include "graphics/gfx_loaders.h"
#include "graphics/image.h"
#include "resources/directories.h"
#include "resources/res_file.h"
#include "support/integer_text.h"
#include "support/log.h"
#include "support/text_scan.h"
#include "vfs/whole_file.h"

#include <string>
#include <vector>

namespace {

constexpr size_t kMaxLineBytes = 1024;
constexpr std::string_view kZipSignature = "PK\x03\x04";

/// For a true-colour image, this transparent index stands for black.
constexpr int kBlackIsTransparent = 0;

struct ListLine {
    std::string image;
    int transparentIndex = kNoColorKey;
    int colorMapIndex = kNoColorMap;
    int hotX = 0;
    int hotY = 0;
};

struct Cel {
    ListLine line;
    OwnedCanvas canvas;
};

/// Nothing for a blank or overlong line. Missing numbers keep their defaults.
std::optional<ListLine> ParseLine(std::string_view text) {
    if (text.size() > kMaxLineBytes) {
        LogPrint(LogLevel::Warning, "_GetCelData: A line of '%s' is too long", CurrentLoadPath);
        return std::nullopt;
    }
    ListLine line{.image = std::string{TakeToken(text, kWhiteSpace)}};
    if (line.image.empty())
        return std::nullopt;

    // A view need not end in a NUL, which reading through a bare pointer relies on, so the rest of
    // the line is copied.
    const std::string numbers{text};
    const char* cursor = numbers.c_str();
    // The order is that of the numbers on the line: "hero.png 5" sets only the transparent index.
    for (int* field : {&line.transparentIndex, &line.colorMapIndex, &line.hotX, &line.hotY})
        *field = ReadInteger(cursor).value_or(*field);
    if (line.colorMapIndex < kNoColorMap || line.colorMapIndex >= kColorMapCount) {
        LogPrint(LogLevel::Warning, "_GetCelData: '%s' names colour map %d, which cannot exist", CurrentLoadPath,
                 line.colorMapIndex);
        line.colorMapIndex = kNoColorMap;
    }
    return line;
}

std::vector<Cel> LoadCels(std::string_view list, const std::string& directory) {
    std::vector<Cel> cels;
    while (!list.empty()) {
        std::optional<ListLine> line = ParseLine(TakeLine(list));
        if (!line)
            continue;
        if (OwnedCanvas canvas{PGX_DrawCanvas_LoadFromFile(ContentDirHandle, (directory + line->image).c_str())}) {
            cels.push_back({std::move(*line), std::move(canvas)});
            continue;
        }
        LogPrint(LogLevel::Warning, "_GetCelData: Unable to load image!");
        if (const char* reason = PGX_DrawCanvas_GetError(); *reason != '\0')
            LogPrint(LogLevel::Warning, "Gfx Driver reports: %s", reason);
    }
    return cels;
}

std::vector<Cel> LoadArchivedCels(const std::string& directory) {
    // The mount stays in scope until LoadCels has opened the images, as their paths may lead into
    // the archive.
    const OwnedMount mount = MountContentArchive(CurrentLoadPath, ArchivePlace::OverItsDirectory);
    const auto list = mount != nullptr ? vfo_readTextFile(ContentDirHandle, CurrentLoadPath) : std::nullopt;
    // Where the archive holds no list, its name still leads to the archive itself.
    if (!list || list->starts_with(kZipSignature))
        return {};
    return LoadCels(*list, directory);
}

/// Takes over the canvas.
void Frame_SetupFromCanvas(Frame& frame, PGX_Canvas* canvas, const ListLine& line) {
    const bool paletted = PGX_DrawCanvas_IsPaletted(canvas);
    // A palette index applies to paletted canvases only. On a true-colour canvas 0 keys out black,
    // and other indexes, apart from kNoColorKey, change nothing. The image does not exist yet, so
    // there is no lock to take.
    if (line.transparentIndex == kNoColorKey || (paletted && line.transparentIndex >= 0))
        PGX_DrawCanvas_SetTransparentIndex(canvas, line.transparentIndex, false);
    else if (line.transparentIndex == kBlackIsTransparent)
        PGX_DrawCanvas_SetTransparentColor(canvas, kBlack, false);

    frame.kind = FrameKind::Loaded;
    frame.image = PGX_DrawImage_New(canvas);
    frame.image->colorMapIndex = line.colorMapIndex;
    frame.hotSpot = {line.hotX, line.hotY};
    frame.size = frame.image->extent;
}

} // namespace

FrameSet* _GetCelData(ResFile* file, size_t /*length*/) {
    const std::string directory{DirectoryOfPath(CurrentLoadPath)};
    const std::string text = ResFile_readAll(file).value_or("");
    std::vector<Cel> cels = text.starts_with(kZipSignature) ? LoadArchivedCels(directory) : LoadCels(text, directory);

    // Zero cels, which an unreadable file also leads to, or more than 65536 give null; the
    // canvases then go with the cels.
    FrameSet* set = FrameSet_Alloc(static_cast<int>(cels.size()));
    if (set == nullptr) {
        LogPrint(LogLevel::Warning, "Couldn't get cel data for '%s'", CurrentLoadPath);
        return nullptr;
    }
    set->flags = FrameSetFlag::Pixmap;
    // Frame and cel share an index; release passes each canvas on, so the cel no longer frees it.
    for (Frame& frame : set->frames)
        Frame_SetupFromCanvas(frame, cels[frame.index].canvas.release(), cels[frame.index].line);
    return set;
}
