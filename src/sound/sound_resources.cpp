/*
 * Registers the sound bank and music resource types, pairing for each a loader that takes a path
 * with the function that frees what it loaded.
 */
#include "sound/sound_resources.h"

#include "resources/res_file.h"
#include "resources/resource_index.h"
#include "sound/music.h"
#include "sound/sound_bank.h"

namespace {

SoundBank* LoadSoundBank(const char* path) {
    return LoadContentFile(path, _GetSoundBankData);
}

MusicRef LoadMusic(const char* path) {
    return LoadContentFile(path, _GetMusicData);
}

} // namespace

bool RegisterAudioResourceTypes() {
    Res_installObjectType<SoundBank, LoadSoundBank, FreeSoundBank>(kSoundBankResourceType);
    Res_installObjectType<Music, LoadMusic, FreeMusic>(kMusicResourceType);
    return true;
}
