#include "Workloads.h"

#include "ThreadTime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace BenchmarkTests
{
namespace
{
using Clock = std::chrono::steady_clock;

constexpr std::size_t BufferBytes = 64 * 1024;
constexpr std::size_t SortCount = 4096;

// A fixed generator: the same input on every machine. Runs of repeated words and a small
// alphabet give the compressor matches to find, as real data does.
std::vector<std::uint8_t> MakeInput()
{
    std::vector<std::uint8_t> buffer(BufferBytes);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::size_t i = 0;
    while (i < buffer.size())
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const std::size_t run = 1 + (state >> 60);
        const std::uint8_t symbol = static_cast<std::uint8_t>('a' + (state >> 32) % 16);
        for (std::size_t k = 0; k < run && i < buffer.size(); ++k)
            buffer[i++] = static_cast<std::uint8_t>(symbol + (k % 3));
    }
    return buffer;
}

const std::vector<std::uint8_t>& Input()
{
    static const std::vector<std::uint8_t> input = MakeInput();
    return input;
}

// LZ77 with a hash chain: literals and (distance, length) pairs into out; returns its size.
std::size_t Compress(const std::uint8_t* in, std::size_t size, std::uint8_t* out)
{
    constexpr std::size_t HashBits = 12;
    constexpr std::size_t Window = 4096;
    constexpr int MaxChain = 16;
    std::vector<std::int32_t> head(std::size_t(1) << HashBits, -1);
    std::vector<std::int32_t> previous(size, -1);
    std::size_t written = 0;
    std::size_t i = 0;
    while (i + 3 <= size)
    {
        const std::uint32_t hash =
            ((in[i] * 2654435761u) ^ (in[i + 1] * 40503u) ^ (in[i + 2] * 97u)) & ((1u << HashBits) - 1);
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        int chain = 0;
        for (std::int32_t candidate = head[hash]; candidate >= 0 && chain < MaxChain;
             candidate = previous[static_cast<std::size_t>(candidate)], ++chain)
        {
            const std::size_t from = static_cast<std::size_t>(candidate);
            if (i - from > Window)
                break;
            std::size_t length = 0;
            while (i + length < size && length < 255 && in[from + length] == in[i + length])
                ++length;
            if (length > bestLength)
            {
                bestLength = length;
                bestDistance = i - from;
            }
        }
        previous[i] = head[hash];
        head[hash] = static_cast<std::int32_t>(i);
        if (bestLength >= 3)
        {
            out[written++] = 0xFF;
            out[written++] = static_cast<std::uint8_t>(bestDistance >> 8);
            out[written++] = static_cast<std::uint8_t>(bestDistance);
            out[written++] = static_cast<std::uint8_t>(bestLength);
            i += bestLength;
        }
        else
        {
            out[written++] = in[i++];
        }
    }
    while (i < size)
        out[written++] = in[i++];
    return written;
}

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001b3ull;
    return hash;
}

// Whole numbers below 2^20 as doubles: sorting them and summing their halves and square roots of
// their squares is exact, so no contraction or rounding mode of a compiler changes the result.
std::uint64_t SortAndSum(const std::uint8_t* data, std::size_t size)
{
    std::vector<double> values(SortCount);
    for (std::size_t k = 0; k < SortCount; ++k)
    {
        const std::size_t at = (k * 13) % (size - 3);
        const std::uint32_t bits = data[at] | (data[at + 1] << 8) | ((data[at + 2] & 0x0F) << 16);
        values[k] = static_cast<double>(bits);
    }
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (std::size_t k = 0; k < SortCount; ++k)
        sum += values[k] * 0.5 + std::sqrt(values[k] * values[k]) * (k % 2 == 0 ? 1.0 : -1.0);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(sum)) ^ static_cast<std::uint64_t>(values[SortCount / 2]);
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}
}  // namespace

const std::uint64_t WorkUnitResult = 0xa4af3357fcc211cdull;

std::uint64_t RunWorkUnit()
{
    const std::vector<std::uint8_t>& input = Input();
    // The worst case of the encoding is one byte per byte.
    std::vector<std::uint8_t> output(input.size() + 16);
    const std::size_t size = Compress(input.data(), input.size(), output.data());
    return Fnv1a(output.data(), size) ^ (static_cast<std::uint64_t>(size) << 40) ^ SortAndSum(output.data(), size);
}

unsigned int Rounds::SpreadPercent() const
{
    if (best <= 0)
        return 0;
    return static_cast<unsigned int>(std::ceil((best - worst) / best * 100.0 - 1e-9));
}

Figure MeasureRounds(int count, const std::function<std::optional<double>(std::string&)>& round)
{
    Figure figure;
    const Clock::time_point start = Clock::now();
    Rounds rounds;
    for (int i = 0; i < count; ++i)
    {
        const std::optional<double> rate = round(figure.reason);
        if (!rate)
            return figure;
        rounds.best = i == 0 ? *rate : std::max(rounds.best, *rate);
        rounds.worst = i == 0 ? *rate : std::min(rounds.worst, *rate);
    }
    rounds.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    figure.rounds = rounds;
    return figure;
}

std::optional<double> CpuScoreRound(unsigned int threads, std::chrono::milliseconds duration)
{
    threads = std::max(1u, threads);
    Input();  // made once, before the clock runs
    std::atomic<bool> broken{false};
    // Each thread's units per second of the processor time it got: the time other programs
    // take from its processor on a shared machine does not count against the score.
    std::vector<double> rates(threads, 0);
    const Clock::time_point end = Clock::now() + duration;
    const auto work = [&](std::size_t index) {
        const double start = ThreadCpuSeconds();
        std::uint64_t done = 0;
        do
        {
            if (RunWorkUnit() != WorkUnitResult)
                broken = true;
            ++done;
        } while (Clock::now() < end && !broken);
        const double used = ThreadCpuSeconds() - start;
        rates[index] = used > 0 ? static_cast<double>(done) / used : 0;
    };
    std::vector<std::thread> workers;
    for (unsigned int t = 1; t < threads; ++t)
        workers.emplace_back(work, t);
    work(0);
    for (std::thread& worker : workers)
        worker.join();
    double total = 0;
    for (double rate : rates)
        total += rate;
    if (broken || total <= 0)
        return std::nullopt;
    return total * ScoreScale;
}

std::optional<double> MemoryCopyRound(std::size_t bytes, std::chrono::milliseconds duration)
{
    std::unique_ptr<std::uint8_t[]> from(new (std::nothrow) std::uint8_t[bytes]);
    std::unique_ptr<std::uint8_t[]> to(new (std::nothrow) std::uint8_t[bytes]);
    if (!from || !to)
        return std::nullopt;
    // Touched before timing, so that the first copy does not count the page faults.
    std::memset(from.get(), 0x5A, bytes);
    std::memset(to.get(), 0, bytes);
    std::uint64_t copied = 0;
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    do
    {
        std::memcpy(to.get(), from.get(), bytes);
        copied += bytes;
        from.swap(to);
    } while (Clock::now() - start < duration);
    // Per second of processor time, as the processor score: a copy waits on memory, never on
    // a device, so time away from the processor is other programs' time.
    const double used = ThreadCpuSeconds() - cpuStart;
    const double elapsed = used > 0 ? used : Seconds(Clock::now() - start);
    // Read back, so that the copies cannot be left out.
    if (from[bytes / 2] != 0x5A && to[bytes / 2] != 0x5A)
        return std::nullopt;
    return static_cast<double>(copied) / (1024.0 * 1024.0) / elapsed;
}

std::size_t CopyBufferBytes(std::uint64_t cacheBytes)
{
    constexpr std::uint64_t MiB = 1024 * 1024;
    const std::uint64_t wanted = cacheBytes == 0 ? 64 * MiB : 4 * cacheBytes;
    return static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(wanted, 64 * MiB), 1024 * MiB));
}
}  // namespace BenchmarkTests
