/*
 * Loads frame sets and fonts by two routes. By key, the resource index runs the loader that was
 * registered for the type, so the registration has to come before the first load by key. By path,
 * LoadContentFile is called directly, but not while CurrentLoadPath is set. Both routes end in the
 * same two loader functions. An archive is laid over the content by a mount that lasts as long as
 * the caller keeps it.
 */
#include "graphics/gfx_resources.h"

#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/gfx_loaders.h"
#include "resources/directories.h"
#include "resources/res_file.h"
#include "resources/resource_index.h"
#include "support/log.h"
#include "vfs/dir.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr const char* kFrameSetType = "GFXRES";
constexpr const char* kFontType = "FONTRES";

FrameSet* GfxRes_Load(const char* path) {
    return LoadContentFile(path, _GetCelData);
}

Font* FontRes_Load(const char* path) {
    return LoadContentFile(path, Font_Load);
}

template <class Loader>
auto LoadByPath(const char* path, Loader loader) {
    return CurrentLoadPath == nullptr ? LoadContentFile(path, loader) : nullptr;
}

} // namespace

std::string_view DirectoryOfPath(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    return path.substr(0, separator == std::string_view::npos ? 0 : separator + 1);
}

OwnedMount MountContentArchive(const char* archivePath, ArchivePlace place) {
    const std::string parent{DirectoryOfPath(archivePath)};
    // The parent is a prefix of the path, so its length leads to the file name: "fonts/big.zip"
    // splits into "fonts/" and "big.zip".
    const std::string_view name = archivePath + parent.size();
    OwnedMount mount;
    // The added dot gives a valid directory path in both cases: "fonts/." or, for a bare name,
    // just ".".
    if (const OwnedDir directory{vfo_openSubDir(ContentDirHandle, parent + ".")}) {
        std::string mountPoint{vfo_dirPath(directory.get())};
        if (place == ArchivePlace::UnderItsOwnName)
            mountPoint.append("/").append(name);
        mount.reset(vfo_addMount(vfo_dirMountSet(directory.get()), mountPoint, VFO_FS_ZIP, directory.get(), name, "/",
                                 VFO_MOUNT_READONLY | VFO_PLACE_FIRST));
    }
    if (mount == nullptr)
        LogPrint(LogLevel::Warning, "Couldn't read '%s' as an archive: %s", archivePath, std::strerror(errno));
    return mount;
}

bool Gfx_RegisterResourceTypes() {
    Res_installObjectType<FrameSet, GfxRes_Load, FrameSet_Destroy>(kFrameSetType);
    Res_installObjectType<Font, FontRes_Load, Font_Destroy>(kFontType);
    return true;
}

void* LoadGfxResource(const char* key) {
    return Res_takeObject(key, {kFrameSetType, kFontType});
}

FrameSet* LoadFrameSetResource(const char* key) {
    return Res_take<FrameSet>(key, {kFrameSetType});
}

Font* LoadFontResource(const char* key) {
    return Res_take<Font>(key, {kFontType});
}

FrameSet* FrameSet_LoadFile(const char* path) {
    return LoadByPath(path, _GetCelData);
}

Font* Font_LoadFile(const char* path) {
    return LoadByPath(path, Font_Load);
}
