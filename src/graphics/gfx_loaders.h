#pragma once

// The loaders behind gfx_resources.h. Each builds its object from the content file that CurrentLoadPath names.

#include "graphics/canvas.h"
#include "support/owned.h"
#include "vfs/mount_set.h"

#include <cstddef>
#include <string_view>

struct Font;
struct FrameSet;
struct ResFile;

using OwnedCanvas = Owned<PGX_Canvas, PGX_DrawCanvas_Delete>;

/// Reads an animation list: for each frame a line of image name, transparent index, colour-map index and hot spot.
/// The file may also be an archive that holds a list of its own name, and the images.
FrameSet* _GetCelData(ResFile* file, size_t length);

/// Reads a directory or archive of images, each named by its character's code point in hexadecimal.
Font* Font_Load(ResFile* file, size_t length);

/// With its final separator; empty for a bare name.
std::string_view DirectoryOfPath(std::string_view path);

enum class ArchivePlace : uint8_t { OverItsDirectory, UnderItsOwnName };

/// Shows the files of an archive in the content, over whatever is there. Logs and gives null on failure.
OwnedMount MountContentArchive(const char* archivePath, ArchivePlace place);
