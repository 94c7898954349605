// The render core without a processor: the simulated transport, the host ticks
// and the block loop.
#include "tambrix/render/BlockLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace tambrix::render;
using Kind = TimelineEvent::Kind;

// The transport is asked for a position only at block starts (0, 512, 1024, ...), so events at
// sample 1000 wait for the block at 1024, and the value event's number is delivered through
// `values` at that call.
TEST(TransportSimulation, EventsTakeEffectAtTheNextBlockBoundary)
{
    // A play event carries its tempo and its starting position in quarter notes (120 bpm from
    // 0.3); a value event carries its number in the same field.
    const std::vector<TimelineEvent> events{
        {0, Kind::stop}, {1000, Kind::play, 120, 0.3}, {1000, Kind::value, 0, 0.5}, {2048, Kind::stop}};
    // The 90 bpm and the 7.0 start never show, because the stop at sample 0 holds the transport
    // still until the play event.
    TransportSimulation transport(48000, 90, 7.0, events);
    std::vector<double> values;

    auto pos = transport.beginBlock(0, values);
    EXPECT_FALSE(pos.playing());
    pos = transport.beginBlock(512, values);
    EXPECT_FALSE(pos.playing());
    EXPECT_TRUE(values.empty());

    pos = transport.beginBlock(1024, values); // first boundary at or after 1000
    EXPECT_TRUE(pos.playing());
    EXPECT_EQ(pos.bpm(), 120.0);
    // 0.3 quarter notes at 960000 host ticks a quarter note.
    EXPECT_EQ(pos.hostTicks, 288000); // 0.3 x 960000
    EXPECT_EQ(values, std::vector<double>{0.5});

    pos = transport.beginBlock(1536, values);
    // 120 bpm is 2 quarter notes a second, so 1920000 ticks a second, and 1920000 / 48000 = 40
    // ticks a sample.
    EXPECT_EQ(pos.hostTicks, 288000 + 512 * 40); // 40 ticks a sample at 120 bpm, 48 kHz
    // Samples 1024 to 2047 played before the stop, so the position is 1024 samples of 40 ticks
    // past the play event's start.
    pos = transport.beginBlock(2048, values);    // stops here and keeps its position
    EXPECT_FALSE(pos.playing());
    EXPECT_EQ(pos.hostTicks, 288000 + 1024 * 40);
    // A stopped transport's position does not advance, however many samples later it is asked.
    EXPECT_EQ(transport.beginBlock(4096, values).hostTicks, 288000 + 1024 * 40);
}

TEST(TransportSimulation, ReportsWholeHostTicksRoundedHalfAwayFromZero)
{
    // Without events the transport plays from the start position.
    TransportSimulation transport(44100, 100, 0.1);
    std::vector<double> values;
    const auto pos = transport.beginBlock(441, values);
    // 0.1 + 441 x 100 / (60 x 44100) = 0.1 + 1/60 quarter notes = 112000 ticks.
    EXPECT_TRUE(pos.playing());
    // 0.1 x 960000 = 96000 ticks plus 960000 / 60 = 16000 ticks.
    EXPECT_EQ(pos.hostTicks, 112000);
    EXPECT_EQ(pos.ppqPosition, 112000 / 960000.0);

    // One more sample is 960000 x 100 / (60 x 44100) = 36.28 ticks: rounds to 36.
    EXPECT_EQ(transport.beginBlock(442, values).hostTicks, 112036);

    // Half a tick expressed in quarter notes; the ASSERT makes sure the product is exactly 0.5, so
    // the next two lines test a true tie.
    const double half = 0.5 / 960000.0;
    ASSERT_EQ(half * 960000.0, 0.5);
    // Ties go away from zero for either sign: +0.5 tick gives 1 and -0.5 gives -1, where
    // round-half-to-even would give 0 for both.
    EXPECT_EQ(ppqToHostTicks(half), 1);
    EXPECT_EQ(ppqToHostTicks(-half), -1);
    EXPECT_EQ(ppqToHostTicks(2.4e-7), 0); // 0.2304 ticks
    // -5 quarter notes x 960000 is exact, so no rounding is involved.
    EXPECT_EQ(ppqToHostTicks(-5.0), -4800000);
    // Saturating at the int64 range (NaN at its lowest).
    EXPECT_EQ(ppqToHostTicks(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ppqToHostTicks(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ppqToHostTicks(std::nan("")), std::numeric_limits<std::int64_t>::min());
}

// 1000 samples at 1000 Hz in blocks of 300 gives blocks starting at 0, 300, 600 and 900, the last
// one 100 frames long.
TEST(BlockLoop, ValuesBeforeTheirBlockFramesInterleavedPulsesOnTheFirstChannel)
{
    RenderOptions options;
    options.rate = 1000;
    options.block = 300;
    options.seconds = 1.0;
    options.index = 3;
    // Both events at 250 fall inside block 0, so they apply at 300: the value is set just before
    // that block, and play starts from 2 quarter notes (1920000 ticks); at 60 bpm and 1000 Hz that
    // is 960 ticks a sample, so each later block is 288000 ticks further on.
    options.timeline = {{0, Kind::stop}, {250, Kind::value, 0, 0.5}, {250, Kind::play, 60, 2}};

    // Channel 0 rises at the start of every playing block; channel 1 counts samples.
    std::vector<std::string> log;
    // The buffers live outside the lambda, so the pointers handed back in `outputs` stay valid
    // after runBlock returns, until its next call.
    std::vector<float> channels[2];
    const float* outputs[2] = {};
    BlockProcessor processor;
    processor.channels = 2;
    processor.setValue = [&log](double value)
    {
        log.push_back("value " + std::to_string(value));
    };
    processor.runBlock = [&](const TransportPosition& position, int frames, std::string&)
    {
        log.push_back("block " + std::to_string(position.sample) + " " + std::to_string(frames) +
                      (position.playing() ? " at " + std::to_string(position.hostTicks) : ""));
        channels[0].assign(static_cast<std::size_t>(frames), 0.0f);
        channels[0][0] = position.playing() ? 1.0f : 0.0f;
        channels[1].clear();
        for (int i = 0; i < frames; ++i)
            channels[1].push_back(static_cast<float>(position.sample + i));
        outputs[0] = channels[0].data();
        outputs[1] = channels[1].data();
        return outputs;
    };
    std::vector<float> frames;
    const FrameSink sink = [&frames](const float* interleaved, int count)
    {
        // `count` is frames, and each frame holds one sample for each of the two channels.
        frames.insert(frames.end(), interleaved, interleaved + 2 * count);
        return true;
    };
    RenderSummary summary;
    std::string error;
    ASSERT_TRUE(renderBlocks(processor, options, sink, summary, error)) << error;

    EXPECT_EQ(log, (std::vector<std::string>{"value 0.100000", "block 0 300", "value 0.500000",
                                             "block 300 300 at 1920000", "block 600 300 at 2208000",
                                             "block 900 100 at 2496000"}));
    ASSERT_EQ(frames.size(), 2000u);
    for (std::size_t i = 0; i < 1000; ++i)
    {
        // Only the playing blocks (starting at 300, 600 and 900) begin with a 1; block 0 is
        // stopped, so it stays at 0.
        ASSERT_EQ(frames[2 * i], i == 300 || i == 600 || i == 900 ? 1.0f : 0.0f) << i;
        ASSERT_EQ(frames[2 * i + 1], static_cast<float>(i)) << i;
    }
    EXPECT_EQ(summary.samples, 1000);
    EXPECT_EQ(summary.channels, 2);
    EXPECT_EQ(summary.rate, 1000);
    // The three pulses are the three 1.0 samples on channel 0 checked above.
    EXPECT_EQ(summary.pulses, 3);

    // A sink that returns false stops the render with a fixed message.
    EXPECT_FALSE(renderBlocks(
        processor, options, [](const float*, int) { return false; }, summary, error));
    EXPECT_EQ(error, "cannot write the rendered signal");
    // When runBlock returns null, the text it wrote to `failure` becomes the render's error.
    processor.runBlock = [](const TransportPosition&, int, std::string& failure) -> const float* const*
    {
        failure = "refused";
        return nullptr;
    };
    EXPECT_FALSE(renderBlocks(processor, options, sink, summary, error));
    EXPECT_EQ(error, "refused");
}

} // namespace
