#include "vfs/stream_cursor.h"

#include "vfs/stream.h"

LzCursor vfo_streamCursor(vfo_Stream* stream) {
    return {
        .readByte = [stream] { return vfo_fgetc(stream); },
        .writeByte = [stream](uint8_t byte) { return vfo_fputc(byte, stream) != -1; },
        .seekBy = [stream](int64_t offset) { return vfo_fseek(stream, offset, SEEK_CUR) == 0; },
    };
}
