#include "StorageSpeed.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace BenchmarkTests
{
namespace
{
using Clock = std::chrono::steady_clock;
constexpr std::size_t SequentialBlock = 1024 * 1024;
constexpr std::size_t RandomBlock = 4096;
// Bounds of each part, so that a slow or stalled disk cannot hold the run for long.
constexpr std::chrono::seconds WriteDeadline{20};
constexpr std::chrono::milliseconds SequentialRound{1000};
constexpr std::chrono::milliseconds RandomRound{300};

// A buffer aligned for direct reads and writes.
class AlignedBuffer
{
public:
    explicit AlignedBuffer(std::size_t size) : m_storage(size + BlockAlignment)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(m_storage.data());
        m_data = m_storage.data() + (BlockAlignment - address % BlockAlignment) % BlockAlignment;
    }
    std::uint8_t* Data() { return m_data; }

private:
    std::vector<std::uint8_t> m_storage;
    std::uint8_t* m_data = nullptr;
};

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The content of every block: not zeros, which a compressing or deduplicating file system would
// store as nothing; its first byte is the block's number, so that no two blocks are alike.
void FillBlock(std::uint8_t* block, std::uint64_t offset)
{
    std::uint32_t state = 2463534242u;
    for (std::size_t i = 0; i < SequentialBlock; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        block[i] = static_cast<std::uint8_t>(state);
    }
    block[0] = static_cast<std::uint8_t>(offset >> 20);
}

bool WriteScratch(ScratchFile& file, std::string& reason)
{
    AlignedBuffer block(SequentialBlock);
    FillBlock(block.Data(), 0);
    const Clock::time_point start = Clock::now();
    for (std::uint64_t offset = 0; offset < ScratchFileBytes; offset += SequentialBlock)
    {
        block.Data()[0] = static_cast<std::uint8_t>(offset >> 20);  // no two blocks alike
        if (!file.Write(offset, block.Data(), SequentialBlock, reason))
            return false;
        if (Clock::now() - start > WriteDeadline)
        {
            reason = "writing the scratch file took longer than 20 s";
            return false;
        }
    }
    return file.StartDirectReads(reason);
}
}  // namespace

StorageSpeed MeasureStorageSpeed(const std::string& folder, std::optional<std::uint64_t> freeMiB)
{
    StorageSpeed speed;
    const auto skip = [&](const std::string& reason) {
        speed.read.reason = reason;
        speed.iops.reason = reason;
        return speed;
    };
    if (freeMiB && *freeMiB < 2 * ScratchFileBytes / (1024 * 1024))
        return skip("skipped: " + std::to_string(*freeMiB) + " MiB free in " + folder + ", less than twice the " +
                    std::to_string(ScratchFileBytes / (1024 * 1024)) + " MiB scratch file");
    std::string reason;
    std::unique_ptr<ScratchFile> file = OpenScratchFile(folder, reason);
    if (!file)
        return skip("skipped: " + reason);
    if (!WriteScratch(*file, reason))
        return skip(reason);

    AlignedBuffer buffer(SequentialBlock);
    AlignedBuffer expected(SequentialBlock);
    FillBlock(expected.Data(), 0);
    speed.read = MeasureRounds(3, [&](std::string& why) -> std::optional<double> {
        std::uint64_t done = 0;
        const Clock::time_point start = Clock::now();
        while (done < ScratchFileBytes && Clock::now() - start < SequentialRound)
        {
            if (!file->Read(done, buffer.Data(), SequentialBlock, why))
                return std::nullopt;
            // What is read must be what was written: a figure of reads that return something
            // else measures nothing. The first page of each block is compared, which costs the
            // timing next to nothing.
            expected.Data()[0] = static_cast<std::uint8_t>(done >> 20);
            if (std::memcmp(buffer.Data(), expected.Data(), RandomBlock) != 0)
            {
                why = "the scratch file read back differs from what was written";
                return std::nullopt;
            }
            done += SequentialBlock;
        }
        return static_cast<double>(done) / (1024.0 * 1024.0) / Seconds(Clock::now() - start);
    });
    std::uint64_t state = 88172645463325252ull;
    speed.iops = MeasureRounds(3, [&](std::string& why) -> std::optional<double> {
        std::uint64_t reads = 0;
        const Clock::time_point start = Clock::now();
        do
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            const std::uint64_t offset = (state % (ScratchFileBytes / RandomBlock)) * RandomBlock;
            if (!file->Read(offset, buffer.Data(), RandomBlock, why))
                return std::nullopt;
            ++reads;
        } while (Clock::now() - start < RandomRound);
        return static_cast<double>(reads) / Seconds(Clock::now() - start);
    });
    return speed;
}
}  // namespace BenchmarkTests
