// The typed binary stream, as it reads records kept in documents and received from peers.
// Input: one byte n, then n operation codes, then the stream the operations read.

#include "FuzzProcess.h"
#include "common/VyMemSerializer.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the operation codes in order on one read-mode stream, so the input decides which call meets
// which bytes. Reads, skips, rewinds and steps back can follow each other in any order, even
// before anything was read. The values read are discarded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    if (size == 0)
        return 0;
    const std::size_t count = data[0];
    // Keeps size - 1 - count from wrapping round; with n = 3, four bytes pass and leave an empty
    // stream.
    if (size < 1 + count)
        return 0;
    const std::uint8_t* operations = data + 1;
    VyMemSerializer stream(data + 1 + count, size - 1 - count, VySerializer::kModeRead);
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t i32 = 0;
        std::uint32_t u32 = 0;
        std::int64_t i64 = 0;
        bool flag = false;
        double real = 0;
        std::uint8_t bytes[64];
        std::string text;
        std::wstring wide;
        switch (operations[i] % 15) {
        case 0: (void)stream.ReadInt32(&i32); break;
        case 1: (void)stream.ReadUInt32(&u32); break;
        case 2: stream.UnreadInt32(); break;
        case 3: (void)stream.ReadLength(&u32); break;
        case 4: (void)stream.ReadInt32Value(i32); break;
        // The quotient is the length: code 20 asks for 20 / 15 = 1 byte, and 245, the highest code
        // for this case, for 16, within the buffer.
        case 5: (void)stream.ReadBytes(bytes, operations[i] / 15 % sizeof bytes); break;
        case 6: (void)stream.ReadString(text); break;
        case 7: (void)stream.ReadWString(wide); break;
        case 8: (void)stream.SkipBlock(); break;
        case 9: (void)stream.ReadBool(&flag); break;
        case 10: (void)stream.ReadDouble(&real); break;
        case 11: (void)stream.ReadInt64(&i64); break;
        case 12: stream.Rewind(); break;
        case 13: stream.StepBack(operations[i] / 15); break;
        default: (void)stream.GetRemaining(); break;
        }
    }
    return 0;
}
