/*
 * Lists, reads and writes the team files and the settings file. Both kinds of save hand a writing
 * callback to Save, which has the file replaced and logs a failure. Both kinds of load rely on
 * TeamRecord_read to turn down a stream that ends early, and the settings reach the caller and the
 * global SideControlMode only after the whole file has been read.
 */
#include "vtl/melee/teams/team_files.h"

#include <cerrno>
#include <cstring>

#include "resources/dir_file_names.h"
#include "resources/directories.h"
#include "resources/string_table.h"
#include "support/log.h"
#include "vfs/stream.h"
#include "vfs/whole_file.h"
#include "vtl/melee/teams/local_controls.h"

namespace {

constexpr const char* kTeamFileSuffix = ".mle";
constexpr const char* kSettingsFile = "melee.cfg";

// The team's name goes into the file name unaltered, so "a/b" and ".team" are refused here, while
// "team.a" passes.
bool MakesPlainFileName(std::string_view name) {
    return !name.empty() && !name.starts_with('.') && name.find_first_of("/\\") == std::string_view::npos;
}

bool Save(const vfo_Dir* dir, const std::string& fileName, const std::function<bool(vfo_Stream*)>& write) {
    if (vfo_replaceFile(dir, fileName, write))
        return true;
    LogPrint(LogLevel::Error, "Could not save '%s': %s.", fileName.c_str(), std::strerror(errno));
    return false;
}

/// A connection does not outlast the mode, so a side that was a peer's comes back as a human's.
ControlMode StoredControl(int byte) {
    const auto mode = ControlMode::fromBits(static_cast<std::uint8_t>(byte));
    // Any byte that is not one of kLocalControls gives a human too, so a bad control alone does
    // not make the file count as damaged.
    return LocalControlIndex(mode) ? mode : kHumanControl;
}

// The file pairs each battle side's control with the team side of the same number, which the other player flies.
bool ReadSettings(vfo_Stream* stream, MatchSetup& setup, std::array<ControlMode, kSideCount>& controls) {
    for (int side = 0; side < kSideCount; ++side) {
        // The end of the file is not tested here, because the team read that follows fails in that
        // case.
        controls[side] = StoredControl(vfo_fgetc(stream));
        if (!MatchSetup_loadTeam(setup, side, stream))
            return false;
    }
    // Left-over bytes make the file invalid. With two sides it must hold exactly 2 * (1 + 14 + 55)
    // = 140 bytes.
    return vfo_fgetc(stream) < 0;
}

// The order has to match ReadSettings: for each side its control, then its team.
bool WriteSettings(vfo_Stream* stream, const MatchSetup& setup) {
    for (int side = 0; side < kSideCount; ++side)
        if (vfo_fputc(SideControlMode[side].bits(), stream) < 0 || !MatchSetup_saveTeam(setup, side, stream))
            return false;
    return true;
}

} // namespace

std::string TeamFileName(const TeamRecord& team) {
    return std::string{TeamRecord_getName(team)} + kTeamFileSuffix;
}

std::vector<std::string> ListTeamFiles() {
    const Owned<StringTable, StringTable_Free> table{
        ListDirFileNames(TeamsDirHandle, "", kTeamFileSuffix, vfo_MatchType::Suffix)};
    std::vector<std::string> names;
    // Without a table the list is empty. The texts are copied, as the table is freed on return.
    if (table)
        for (const StringEntry& entry : table->entries)
            names.emplace_back(StringEntry_Text(&entry));
    return names;
}

bool LoadTeamFile(const std::string& fileName, TeamRecord& team) {
    const OwnedStream stream{vfo_fopen(TeamsDirHandle, fileName, "rb")};
    // A file that does not open and one that is too short end in the same warning. Bytes after the
    // team are not looked at.
    if (stream && TeamRecord_read(team, stream.get()))
        return true;
    LogPrint(LogLevel::Warning, "Warning: File '%s' is not a valid Skirvane team.", fileName.c_str());
    return false;
}

bool SaveTeamFile(const TeamRecord& team) {
    if (!MakesPlainFileName(TeamRecord_getName(team))) {
        LogPrint(LogLevel::Error, "Could not save the team: its name is empty, starts with a dot or holds a slash.");
        return false;
    }
    return Save(TeamsDirHandle, TeamFileName(team), [&](vfo_Stream* stream) { return TeamRecord_write(team, stream); });
}

bool loadMeleeCfg(MatchSetup& setup) {
    const OwnedStream stream{vfo_fopen(ConfigDirHandle, kSettingsFile, "rb")};
    if (!stream)
        return false;
    // Reading into locals keeps a file that breaks off in its second team from replacing the
    // first.
    MatchSetup stored;
    std::array<ControlMode, kSideCount> controls;
    if (!ReadSettings(stream.get(), stored, controls)) {
        LogPrint(LogLevel::Warning, "Warning: File '%s' is damaged; using the default teams.", kSettingsFile);
        return false;
    }
    // This replaces the sent records as well, with fresh ones, so nothing awaits an answer after a
    // load.
    setup = stored;
    SideControlMode = controls;
    return true;
}

bool saveMeleeCfg(const MatchSetup& setup) {
    return Save(ConfigDirHandle, kSettingsFile, [&](vfo_Stream* stream) { return WriteSettings(stream, setup); });
}
