/*
 * Checks buffered streams over real files, from open modes and positions to errors that surface
 * late. The fixture keeps one file, "f", and the stream opened on it. Tests work through that
 * stream, close it where its bytes must be on disk, and then read the file directly. The later
 * ones cover saving by replacement and a compressed stream carried inside a file.
 */
#include "vfs/stream.h"

#include <gmock/gmock.h>

#include "tests/support/fixtures/sample_data.h"
#include "tests/vfs/failure_code.h"
#include "tests/vfs/fixtures/full_disk.h"
#include "tests/vfs/fixtures/temp_mount.h"
#include "vfs/listing.h"
#include "vfs/stream_cursor.h"
#include "vfs/whole_file.h"

namespace {

class Stream : public testing::Test {
protected:
    // The fixture owns the returned stream, which is null for a bad mode. A test that wants the
    // result of the close has to release the stream first.
    vfo_Stream* open(std::string_view contents, std::string_view mode) {
        files.write("f", contents);
        stream.reset(vfo_fopen(files.dir(), "f", mode));
        return stream.get();
    }

    TempMount files;
    // Declared after the mount, so it is closed before the mount goes away.
    OwnedStream stream;
};

TEST_F(Stream, ModesDecideAccess) {
    // Writing at the start turns "old" into "Nld", while a w mode empties the file first. In "rx+"
    // the plus does not take effect, and the file stays as it was.
    const struct {
        const char* mode;
        const char* afterWriting;
    } cases[] = {{"rb", "old"}, {"r+b", "Nld"}, {"rb+", "Nld"}, {"rx+", "old"}, {"wt", "N"}, {"w+", "N"}};
    for (const auto& c : cases) {
        vfo_fputc('N', open("old", c.mode));
        // Closing writes out the buffered byte, which has to happen before the file is read.
        stream.reset();
        EXPECT_EQ(files.read("f"), c.afterWriting) << c.mode;
    }
    EXPECT_EQ(FailureCode(open("", "a")), EINVAL);
    EXPECT_EQ(FailureCode(open("", "")), EINVAL);
}

TEST_F(Stream, ReadsCountWholeItemsAndSeekingClearsTheEnd) {
    vfo_Stream* in = open(std::string(38, '\xFF'), "rb");
    char items[10][4];
    EXPECT_EQ(vfo_fread(items, 4, 10, in), 9U);
    EXPECT_TRUE(vfo_feof(in));
    EXPECT_FALSE(vfo_ferror(in));
    EXPECT_EQ(vfo_fseek(in, -1, SEEK_END), 0);
    EXPECT_FALSE(vfo_feof(in));
    // The byte 0xFF comes back as 255 and so differs from the -1 that marks the end.
    EXPECT_EQ(vfo_fgetc(in), 0xFF);
    EXPECT_EQ(vfo_fgetc(in), -1);
}

TEST_F(Stream, PositionsAllowForBufferedBytes) {
    const std::string data = NoiseBytes(5000);
    vfo_Stream* in = open(data, "rb");
    vfo_fgetc(in);
    // More bytes than this one may already be in the buffer, but the position counts only what the
    // caller has taken.
    EXPECT_EQ(vfo_ftell(in), 1);
    EXPECT_EQ(vfo_fseek(in, 1, SEEK_CUR), 0);
    EXPECT_EQ(vfo_ftell(in), 2);
    vfo_fgetc(in);
    // The target lies before the start. The refused seek leaves the position at 3, where the read
    // below goes on.
    EXPECT_EQ(vfo_fseek(in, -10, SEEK_CUR), -1);

    std::string rest(data.size() - 3, '\0');
    EXPECT_EQ(vfo_fread(rest.data(), rest.size(), 1, in), 1U);
    EXPECT_TRUE(rest == data.substr(3));
}

TEST_F(Stream, LinesComeWholeAcrossRefillsAndInPiecesWhenLong) {
    const std::string longLine = std::string(1500, 'x') + '\n';
    vfo_Stream* in = open("\n" + longLine + "abcdef\nend", "rt");
    char line[2000];
    // Room for one character holds only the terminator, so nothing is consumed and the next call
    // still gets the newline.
    EXPECT_STREQ(vfo_fgets(line, 1, in), "");
    EXPECT_STREQ(vfo_fgets(line, sizeof line, in), "\n");
    EXPECT_STREQ(vfo_fgets(line, sizeof line, in), longLine.c_str());
    // A size of 5 gives four characters and the terminator. The last piece ends with the file and
    // has no newline.
    for (const char* piece : {"abcd", "ef\n", "end"})
        EXPECT_STREQ(vfo_fgets(line, 5, in), piece);
    EXPECT_EQ(vfo_fgets(line, sizeof line, in), nullptr);
}

TEST_F(Stream, WritesOfAnySizeKeepTheirOrder) {
    vfo_Stream* out = open("", "wb");
    std::string expected;
    // The first three sizes add up to 1024 and so do the next two, so writes end just before, on
    // and after multiples of 1024.
    for (const size_t size : {1, 1022, 1, 1, 1023, 1024, 5, 3000, 7}) {
        // The seed changes with the length so far, so pieces written in the wrong order would not
        // match.
        const std::string piece = NoiseBytes(size, static_cast<uint32_t>(expected.size()));
        EXPECT_EQ(vfo_fwrite(piece.data(), 1, size, out), size);
        expected += piece;
        EXPECT_EQ(vfo_ftell(out), std::ssize(expected));
    }
    EXPECT_EQ(vfo_fclose(stream.release()), 0);
    EXPECT_TRUE(files.read("f") == expected);
}

TEST_F(Stream, ReadingAndWritingMayAlternate) {
    vfo_Stream* both = open("abcd", "r+");
    EXPECT_EQ(vfo_fgetc(both), 'a');
    // The write lands right behind the byte just read, however far the buffer has read ahead, and
    // the next read continues after it.
    EXPECT_EQ(vfo_fputc('B', both), 'B');
    EXPECT_EQ(vfo_fgetc(both), 'c');
    stream.reset();
    EXPECT_EQ(files.read("f"), "aBcd");
}

TEST_F(Stream, CloseReportsAFullDisk) {
    // The small write fails at the close; the large one earlier, leaving nothing to flush.
    for (const size_t size : {100, 5000}) {
        vfo_Stream* out = open("", "wb");
        const FullDisk full{10};
        vfo_fwrite(NoiseBytes(size).data(), 1, size, out);
        EXPECT_EQ(FailureCode(vfo_fclose(stream.release())), EFBIG) << size;
    }
}

TEST_F(Stream, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
    ASSERT_TRUE(vfo_replaceFile(files.dir(), "f", "first"));
    ASSERT_TRUE(vfo_replaceFile(files.dir(), "f", "second"));
    // The writer's own write succeeds, so it returns false, and that alone calls off the save.
    EXPECT_FALSE(vfo_replaceFile(files.dir(), "f", [](vfo_Stream* out) { return vfo_fputc('x', out) == -1; }));
    {
        const FullDisk full{2};
        EXPECT_FALSE(vfo_replaceFile(files.dir(), "f", "third"));
        EXPECT_EQ(errno, EFBIG);
        // This writer ignores its failed write and claims success, so the save has to notice the
        // stream's error by itself.
        EXPECT_FALSE(vfo_replaceFile(files.dir(), "f", [](vfo_Stream* heedless) {
            vfo_fwrite(NoiseBytes(5000).data(), 5000, 1, heedless);
            return true;
        }));
    }
    EXPECT_EQ(files.read("f"), "second");
    const OwnedNameList all{vfo_listDir(files.dir(), "", "", vfo_MatchType::Prefix)};
    // Any temporary file left by a failed save would be listed here.
    EXPECT_THAT(all->names, testing::ElementsAre("f"));
}

TEST_F(Stream, CarriesCompressedDataAfterOtherBytes) {
    const std::string data = SampleText(20000);
    vfo_Stream* file = open("", "w+b");
    vfo_fputc('H', file);
    OwnedLzStream codec{LzStream_open(vfo_streamCursor(file), LzMode::Write)};
    LzStream_write(data.data(), data.size(), 1, codec.get());
    // Closing the codec completes the packed data but leaves the file open for the test to rewind.
    EXPECT_GT(LzStream_close(codec.release()), 0U);

    vfo_fseek(file, 0, SEEK_SET);
    // Reading the first byte puts the file at the start of the packed data, where the codec then
    // begins.
    EXPECT_EQ(vfo_fgetc(file), 'H');
    codec.reset(LzStream_open(vfo_streamCursor(file), LzMode::Read));
    std::string restored(data.size(), '\0');
    EXPECT_EQ(LzStream_read(restored.data(), restored.size(), 1, codec.get()), 1U);
    EXPECT_TRUE(restored == data);
}

} // namespace
