#pragma once

// What a render is given: its options' values, its host transport's timeline of
// events, and the limits of both. Plain C++ (no framework), shared by every tool
// that drives the processor through a simulated host transport; the render tools
// read them from their command line (tools/render-tool).

#include "tambrix/render/HostTicks.h"
#include "tambrix/text/Numbers.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tambrix::render
{

// One host transport event of a timeline file: what a render keeps of it.
struct TimelineEvent
{
    enum class Kind : std::uint8_t
    {
        play,  // from this point the transport plays at `bpm`, at quarter note `number` there
        stop,  // the transport stops
        value, // the host sets the normalised "Time Signature" to `number`
    };

    std::int64_t sample = 0; // takes effect at the first block boundary at or after it
    Kind kind = Kind::stop;
    double bpm = 0.0;
    double number = 0.0;
};

struct RenderOptions
{
    std::string out = "clock.wav";
    int rate = defaultSampleRate;
    int block = 512;
    int channels = 2;
    double bpm = 120.0;
    double start = 0.0;
    double seconds = 4.0;
    std::optional<double> value;         // normalised "Time Signature"
    std::optional<std::uint32_t> index;  // time-signature index, sent as valueForIndex(index)
    std::string timelineFile;            // empty: no timeline; "-": standard input
    std::vector<TimelineEvent> timeline; // the events before the render's end, read from timelineFile
    bool help = false;

    // Number of samples to render: seconds x rate, rounded.
    std::int64_t totalSamples() const { return static_cast<std::int64_t>(std::llround(seconds * rate)); }
};

// Limits of the accepted values.
inline constexpr int minRate = 1000;
inline constexpr int maxRate = 768000;
inline constexpr int maxBlock = 1 << 20;
inline constexpr int maxChannels = 64;
inline constexpr double maxBpm = 10000.0;
inline constexpr double maxSeconds = 86400.0;
inline constexpr double maxPpqMagnitude = 1.0e9;
inline constexpr double maxValueMagnitude = 1.0e9;
inline constexpr std::uint32_t maxIndex = 255;
inline constexpr std::size_t maxEvents = std::size_t{1} << 22; // a timeline keeps, 32 bytes each

// What each number of the options and timelines must be, as the script's play
// must be too.
inline const text::RealRule tempoRule{"a tempo", 0.0, maxBpm, true};
inline const text::RealRule positionRule{"a position in quarter notes", -maxPpqMagnitude, maxPpqMagnitude};
// Values reach the processor as floats: they stay well inside the float range.
inline const text::RealRule valueRule{"a number", -maxValueMagnitude, maxValueMagnitude};

// The normalised value that --index N sends: N / 30 in single precision.
inline float valueForIndex(std::uint32_t index)
{
    return static_cast<float>(index) / 30.0f;
}

} // namespace tambrix::render
