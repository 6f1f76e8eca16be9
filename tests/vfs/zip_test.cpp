/*
 * Checks the zip mount from outside: the fixture writes files into a temporary directory, packs
 * them there, mounts the archive in that directory's tree and compares what comes back with what
 * went in. The round-trip tests share the members table, while the damage tests take the raw bytes
 * of a small archive, alter them and write them back before mounting. Failures are judged by error
 * codes, and in one test by the text on standard error too. The ZipEntry tests at the end call the
 * header conversion functions directly, without an archive.
 */
#include <gmock/gmock.h>

#include <map>
#include <thread>

#include "support/byte_writer.h"
#include "tests/support/fixtures/sample_data.h"
#include "tests/vfs/failure_code.h"
#include "tests/vfs/fixtures/archives.h"
#include "vfs/listing.h"
#include "vfs/whole_file.h"
#include "vfs/zip/zip_entry.h"

namespace {

using namespace std::string_literals;

// The escapes are octal, so a signature is PK followed by two control bytes. DamageIsReported
// searches for these strings to turn an offset within a record into one within the archive.
const std::string kCentralSignature = "PK\1\2";
const std::string kLocalSignature = "PK\3\4";
const std::string kEndSignature = "PK\5\6";

class Zip : public testing::Test {
protected:
    // The map keys are relative paths, and the same names are looked up below the mount point
    // later. The files are written again on each call, so a test can pack them repeatedly with
    // different options.
    void packMembers(std::string_view archive, std::string_view options) const {
        for (const auto& [name, bytes] : members)
            files.write("source/" + name, bytes);
        files.zip(archive, "source", options);
    }

    // A name that is not in the table makes members.at throw instead of comparing unequal. The
    // table is const, so several threads can look up in it at once without a lock.
    bool readsBack(const std::string& mountPoint, const std::string& name) const {
        return vfo_readTextFile(files.dir(), mountPoint + '/' + name) == members.at(name);
    }

    /// The bytes of an archive that holds one deflated file.
    std::string smallArchive() const {
        // Offsets in DamageIsReported rest on the stored name ab/one being six bytes long: the
        // central header has 46 fixed bytes, so the name ends at 52 and the length of the first
        // extra field sits at 54. Another path here would shift them.
        files.write("small/ab/one", SampleText(400));
        files.zip("small.zip", "small", "-D");
        return files.read("small.zip");
    }

    TempMount files;
    // The seek test counts on the text being exactly 600000 bytes long.
    const std::map<std::string, std::string> members{
        {"empty", ""}, {"a/b/text", SampleText(600000)}, {"a/noise", NoiseBytes(150000)}};
};

TEST_F(Zip, ArchivesReadBackByteForByte) {
    // In the zip command, -0 stores, -9 compresses hardest, -D leaves out directory entries, -X
    // leaves out extra fields and -fd puts the sizes in a descriptor behind the data.
    for (const std::string options : {"-0", "-9", "-D", "-X", "-fd"}) {
        packMembers("pack" + options + ".zip", options);
        const OwnedMount mount = MountArchive(files, "pack" + options + ".zip", "z");
        ASSERT_TRUE(mount) << options;
        for (const auto& [name, bytes] : members) {
            EXPECT_TRUE(readsBack("z", name)) << options << ' ' << name;
            FileStatus status;
            EXPECT_EQ(vfo_stat(files.dir(), "z/" + name, status), 0);
            EXPECT_EQ(status.size, std::ssize(bytes));
        }
        FileStatus status;
        // With -D the archive has no entry for a/b, so the mount must derive the directory from
        // the path of the file below it.
        EXPECT_TRUE(vfo_stat(files.dir(), "z/a/b", status) == 0 && status.isDirectory()) << options;
    }
}

TEST_F(Zip, ThreadsShareAnArchiveInsideAnother) {
    packMembers("outer/inner.pack", "");
    files.zip("outer.zip", "outer");
    const OwnedMount outer = MountArchive(files, "outer.zip", "o");
    // This path leads through the mount at o, so the outer archive has to be mounted first. The
    // check of inner covers outer as well.
    const OwnedMount inner = MountArchive(files, "o/inner.pack", "i");
    ASSERT_TRUE(inner);

    // Declared after both mounts, the vector is destroyed before them, and destroying a jthread
    // joins it. The readers therefore finish before either archive is unmounted.
    std::vector<std::jthread> readers;
    for (const std::string name : {"a/b/text", "a/noise"}) {
        // The name is copied into the thread because the loop variable is gone by the time the
        // thread uses it.
        readers.emplace_back([this, name] {
            for (int round = 0; round < 20; ++round)
                EXPECT_TRUE(readsBack("i", name)) << name;
        });
    }
    // Meanwhile the main thread opens and closes the same inner archive: the temporary mount is
    // released at the end of each round, which must not disturb the readers of i.
    for (int round = 0; round < 20; ++round)
        EXPECT_TRUE(MountArchive(files, "o/inner.pack", "passing"));
}

TEST_F(Zip, AnOpenFileSeeksBothWaysAndOutlivesItsMount) {
    const std::string& text = members.at("a/b/text");
    for (const std::string options : {"-0", "-6"}) {
        packMembers(options + ".zip", options);
        OwnedMount mount = MountArchive(files, options + ".zip", "z");
        const OwnedFile file{vfo_open(files.dir(), "z/a/b/text")};
        // The mount goes away before the first read, so all that follows depends on what the open
        // file itself keeps alive.
        mount.reset();

        // The seeks form a chain, since reading ten bytes moves the position: 400000 becomes
        // 400010, and 300010 back from there is 100000. Four bytes before the end the read comes
        // up short and stops at 600000. From there INT64_MAX must neither overflow nor pass the
        // end, and a negative target stops at 0.
        const struct {
            int64_t offset;
            int whence;
            int64_t position;
        } seeks[] = {{400000, SEEK_SET, 400000},
                     {-300010, SEEK_CUR, 100000},
                     {-4, SEEK_END, 599996},
                     {INT64_MAX, SEEK_CUR, 600000},
                     {-5, SEEK_SET, 0}};
        for (const auto& seek : seeks) {
            EXPECT_EQ(vfo_lseek(file.get(), seek.offset, seek.whence), seek.position) << options;
            std::string got(10, '\0');
            got.resize(vfo_read(file.get(), got.data(), got.size()));
            // At position 600000 substr still works and gives an empty string, which matches a
            // read of no bytes.
            EXPECT_EQ(got, text.substr(seek.position, 10)) << options;
        }
    }
}

TEST_F(Zip, LongListingsComeWholeFromHostAndArchive) {
    std::vector<std::string> names;
    // Starting at 1000 keeps the numbers at four digits, so the order of creation is also the
    // alphabetical order that the comparison expects. emplace_back returns the new name, which is
    // recorded and used for the path at once.
    for (int i = 1000; i < 1400; ++i)
        files.write("many/" + names.emplace_back("glyph" + std::to_string(i)), "");
    files.zip("many.zip", "many");
    const OwnedMount mount = MountArchive(files, "many.zip", "z");
    for (const char* path : {"many", "z"})
        EXPECT_EQ(
            OwnedNameList { vfo_listDir(files.dir(), path, "", vfo_MatchType::Prefix) } -> names, names)
            << path;
}

TEST_F(Zip, MountsOnlyReadOnlyAndAtAnExistingRoot) {
    smallArchive();
    const auto mount = [&](const char* rootPath, vfo_MountFlags flags) {
        return FailureCode(vfo_addMount(files.set(), "z", VFO_FS_ZIP, files.dir(), "small.zip", rootPath, flags));
    };
    // The flags lack VFO_MOUNT_READONLY, and that alone refuses the mount, as the root is valid.
    EXPECT_EQ(mount("/", VFO_PLACE_FIRST), EACCES);
    EXPECT_EQ(mount("/none", VFO_MOUNT_READONLY), ENOENT);
    // A backslash is accepted as separator in the root path. The root being ab, the file ab/one
    // appears as z/one in the next two checks.
    EXPECT_EQ(mount("\\ab", VFO_MOUNT_READONLY), 0);
    EXPECT_EQ(OpenFailure(files.dir(), "z/one"), 0);
    EXPECT_EQ(FailureCode(vfo_unlink(files.dir(), "z/one")), EROFS);
}

TEST_F(Zip, TheEndRecordIsFoundBehindTheLongestCommentOnly) {
    const std::string archive = smallArchive();
    // A comment's length is a 16-bit field, so 65535 bytes is the most that can follow the 22
    // fixed bytes of the end record. One more byte puts the record out of reach of the search. The
    // bytes are merely appended, without adjusting the length in the record.
    EXPECT_EQ(ExploreArchive(files, archive + std::string(65535, 'c')), 1);
    EXPECT_EQ(ExploreArchive(files, archive + std::string(65536, 'c')), 0);
}

TEST_F(Zip, DamageIsReported) {
    // Three outcomes are told apart: a mount error, after which the file is simply absent; a mount
    // that succeeds but leaves the entry out, read as ENOENT; and an entry that is listed but
    // fails with EIO when read. Offsets count from the record's signature. For example, 400 is
    // 0x0190, so a 2 at offset 25 turns the size into 0x0290, which is 656.
    const struct {
        const std::string& record;
        size_t offset;
        std::string bytes;
        int mountError;
        int readError;
        const char* message;
    } cases[] = {
        {kEndSignature, 0, "X", EIO, ENOENT, "could not find"},
        {kEndSignature, 10, "\xFF\xFF", ENOSYS, ENOENT, "Zip64 .zip files"},
        {kEndSignature, 10, "\2", EINVAL, ENOENT, "Bad file format"},
        {kCentralSignature, 0, "X", EIO, ENOENT, "Premature end"},
        {kCentralSignature, 46, "..", EINVAL, ENOENT, "invalid path"},
        {kCentralSignature, 54, "\xFF", EINVAL, ENOENT, "Bad file format"}, // Length of an extra field.
        {kCentralSignature, 28, "\0\0\0\0"s, 0, ENOENT, ""},                // No name.
        {kCentralSignature, 8, "\1", 0, ENOENT, "encrypted"},
        {kCentralSignature, 10, "\x0C", 0, ENOENT, "unsupported method 12"},
        {kCentralSignature, 45, "\x80", 0, ENOENT, "Skipping Zip64"},
        {kCentralSignature, 41, "\xA1", 0, ENOENT, "not a regular file"},
        {kCentralSignature, 20, "\x10", 0, EIO, "premature end"},   // Compressed size too small.
        {kCentralSignature, 25, "\2", 0, EIO, "premature end"},     // Size too large.
        {kCentralSignature, 27, "\x7F", 0, EIO, "Bad file format"}, // Size absurd.
        {kLocalSignature, 0, "X", 0, EIO, "Bad file format"},
        {kLocalSignature, 64, "\xFF", 0, EIO, "is corrupted"},
    };
    const std::string sound = smallArchive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message + " at "s + std::to_string(c.offset));
        std::string damaged = sound;
        // The replacement has the length of what it overwrites, so the offsets stored in the
        // archive stay true and the chosen field is the sole damage.
        files.write("damaged.zip", damaged.replace(sound.find(c.record) + c.offset, c.bytes.size(), c.bytes));
        // Capture starts before the mount because the message may come from mounting or from
        // reading. It has to be ended in each round, as a second capture cannot start while one is
        // active.
        testing::internal::CaptureStderr();
        const OwnedMount mount = MountArchive(files, "damaged.zip", "z");
        EXPECT_EQ(FailureCode(mount.get()), c.mountError);
        EXPECT_EQ(vfo_readFile(files.dir(), "z/ab/one") ? 0 : errno, c.readError);
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(c.message));
    }
}

TEST_F(Zip, TwoFilesOfOneNameFailTheMount) {
    files.write("twins/first", "1");
    files.write("twins/other", "2");
    files.zip("twins.zip", "twins");
    std::string archive = files.read("twins.zip");
    // The central directory follows the local headers, so rfind hits the name there. Both names
    // have five letters, so nothing else in the archive moves.
    files.write("twins.zip", archive.replace(archive.rfind("other"), 5, "first"));
    EXPECT_EQ(FailureCode(MountArchive(files, "twins.zip", "z").get()), EINVAL);
}

TEST_F(Zip, NoCutOrAlteredByteDoesHarm) {
    const std::string sound = smallArchive();
    int stillReadable = 0;
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < sound.size(); ++i) {
        // Any proper prefix lacks at least the last byte of the end record, so none may yield a
        // file.
        EXPECT_EQ(ExploreArchive(files, sound.substr(0, i)), 0) << i;
        // Altered archives may be readable or not; what counts is that exploring them comes to an
        // end. Some must stay readable, for instance where the byte already had the value written,
        // and the final check makes sure of it.
        for (const char byte : {'\0', '\xFF'})
            stillReadable += ExploreArchive(files, std::string{sound}.replace(i, 1, 1, byte));
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(stillReadable, 0);
}

TEST(ZipEntry, DosTimesAndModes) {
    // A DOS date packs the years since 1980 above four bits of month and five of day.
    const auto date = [](int year, int month, int day) { return uint16_t((year - 1980) << 9 | month << 5 | day); };
    EXPECT_EQ(ZipEntry_timeFromDos(date(1980, 1, 1), 0), 315532800);
    // Month 15 fits the four bits but does not exist, and the result falls back to the start of
    // 1980.
    EXPECT_EQ(ZipEntry_timeFromDos(date(1980, 15, 1), 0), 315532800);
    // DOS time counts seconds in pairs, so the 3 means six seconds: 01:02:06 is 3600 + 120 + 6 =
    // 3726.
    EXPECT_EQ(ZipEntry_timeFromDos(date(2000, 3, 1), 1 << 11 | 2 << 5 | 3), 951868800 + 3726);
    // For hosts 0 and 14 the mode comes from the low attribute bits, 0x10 giving a directory and
    // 0x01 taking away the right to write. For host 3 the upper 16 bits already hold a Unix mode.
    EXPECT_EQ(ZipEntry_mode(0, 0x10), kFileTypeDirectory | 0700);
    EXPECT_EQ(ZipEntry_mode(14, 0x21), kFileTypeRegular | 0400);
    EXPECT_EQ(ZipEntry_mode(3, 0100644U << 16), kFileTypeRegular | 0644);
}

TEST(ZipEntry, ExtraFieldsGiveWhatTheyAreLongEnoughFor) {
    const struct {
        uint16_t id;
        std::string data;
        ZipHeaderKind kind;
        // Values that a field is too short to hold stay zero: six bytes of 0x000d give the access
        // time, but not the half-present modification time. The order here is not that of the
        // data, since 0x5455 has the modification time first, after a byte of flags.
        std::array<int64_t, 4> accessedModifiedOwnerGroup;
    } cases[] = {
        {0x5855, "\1\0\0\0\2\0\0\0\3\0\4\0"s, ZipHeaderKind::Local, {1, 2, 3, 4}},
        {0x000d, "\1\0\0\0\2\0\0\0\3\0\4\0"s, ZipHeaderKind::Central, {1, 2, 0, 0}},
        {0x000d, "\1\0\0\0\2\0"s, ZipHeaderKind::Local, {1, 0, 0, 0}},
        {0x5455, "\3\2\0\0\0\1\0\0\0"s, ZipHeaderKind::Local, {1, 2, 0, 0}},
        {0x5455, "\3", ZipHeaderKind::Local, {0, 0, 0, 0}},
        {0x7855, "\3\0\4\0"s, ZipHeaderKind::Local, {0, 0, 3, 4}},
        {0x756e, "....\0\x80....\3\0\4\0"s, ZipHeaderKind::Central, {0, 0, 3, 4}},
    };
    for (const auto& c : cases) {
        // An extra field is a 16-bit id, a 16-bit length and the data, in little-endian order, so
        // the buffer built here is a complete one.
        std::vector<uint8_t> extra;
        ByteWriter out{extra};
        out.u16le(c.id);
        out.u16le(static_cast<uint16_t>(c.data.size()));
        out.text(c.data);
        vfo_ZipEntry entry;
        EXPECT_EQ(ZipEntry_applyExtraFields(entry, extra, c.kind, "name"), ZipVerdict::Accept);
        const FileStatus& got = entry.status;
        EXPECT_THAT(c.accessedModifiedOwnerGroup,
                    testing::ElementsAre(got.accessTime, got.modificationTime, got.owner, got.group))
            << c.id;
    }
}

} // namespace
