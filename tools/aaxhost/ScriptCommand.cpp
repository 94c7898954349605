/*
 * Replays a script of host actions against one effect of a loaded bundle and answers each line
 * with one JSON object. The table from actions() maps a line's leading words to a ScriptRun
 * member. answerLines reads each line and finds its action. execute creates the effect when the
 * action needs it, checks the word count and calls the member. Any ScriptError thrown by fail()
 * becomes that line's error answer. ScriptRun keeps the instance, the GUI, a simulated transport
 * and the sample position across lines, so each line sees what earlier lines did, and release ends
 * the instance for good. runScriptCommand checks the arguments and opens the script, and runScript
 * loads, starts and closes the bundle around the run.
 */
#include "ScriptCommand.h"

#include "BundleArgument.h"
#include "BundlePlay.h"
#include "Describe.h"

#include "aaxhost/ChunkRecord.h"
#include "aaxhost/Creators.h"
#include "aaxhost/EffectInstance.h"
#include "aaxhost/GuiDriver.h"
#include "aaxhost/ParameterFacts.h"
#include "aaxhost/PluginSession.h"

#include "tambrix/render/BlockLoop.h"
#include "tambrix/render/RenderOptions.h"
#include "tambrix/text/FourChar.h"
#include "tambrix/text/Hex.h"
#include "tambrix/text/Json.h"
#include "tambrix/text/Numbers.h"
#include "tambrix/text/Words.h"

#include "tambrix/io/Input.h"
#include "tambrix/io/Output.h"
#include "tambrix/io/Tool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>

namespace aaxhost::script
{
namespace
{

using tambrix::text::Json;
using tambrix::text::printable;
// A line's words, views into it: an ID is copied (a C string) only while the plug-in is asked.
using Words = std::vector<std::string_view>;

// The most words an action takes (param text ID VALUE MAXLEN); a line is read to one more.
constexpr std::size_t kMostWords = 5;

// The script's instance: as an EffectInstance is by default, played in blocks of this length.
const EffectInstance::Setup kSetup;
// This is both the instance's maxBlock and the length of every processed block, so "process 3"
// advances the position by 1536 samples.
constexpr int kBlock = 512;

// Thrown only through fail() and caught in answerLines, which turns the message into the line's
// error answer.
struct ScriptError
{
    std::string message;
};

[[noreturn]] void fail(std::string message)
{
    throw ScriptError{std::move(message)};
}

// A parameter value as a host may send it: any double, NaN, infinities and subnormals included.
const tambrix::text::RealRule kHostValue{"a number", -DBL_MAX, DBL_MAX, false, true};
// BLOCKS for one process line: at most 100000 blocks, that is 51,200,000 samples.
const tambrix::text::WholeRule kBlocks{"a whole number", 0, 100000};
// MAXLEN is passed on as read, so zero and negative lengths reach the plug-in too.
const tambrix::text::WholeRule kMaxLength{"a whole number", -1000000, 1000000};
// VERSION fits an int32_t, so the cast in sentChunk keeps its value.
const tambrix::text::WholeRule kVersion{"a whole number", INT32_MIN, INT32_MAX};

// A number read by `rule`: a double for a real one, an int64_t for a whole one.
template <class Rule>
auto number(std::string_view word, const Rule& rule, const char* subject)
{
    decltype(rule.low) value{};
    // readNumber returns an empty string on success, or the refusal text, which becomes the line's
    // error.
    if (std::string refusal = tambrix::text::readNumber(word, rule, subject, value); !refusal.empty())
        fail(std::move(refusal));
    return value;
}

uint32_t chunkId(std::string_view text)
{
    const auto id = tambrix::text::fourCharCode(text);
    // An empty result means the text gives no four-character code, and the line fails with the
    // text shown printable.
    if (!id)
        fail("a chunk identifier has four characters, not '" + printable(text) + "'");
    return *id;
}

std::vector<uint8_t> fromHex(std::string_view hex)
{
    // Both checks run before decoding. An odd count such as "abc" fails first. The size limit is
    // checked on half the digit count, so an oversized payload is refused before any bytes are
    // made.
    if (hex.size() % 2 != 0)
        fail("a hex payload must have an even number of digits");
    if (hex.size() / 2 > tambrix::io::maxChunkPayload)
        fail("the payload is too large");
    auto bytes = tambrix::text::bytesFromHex(hex);
    if (!bytes)
        fail("'" + printable(hex) + "' is not hex");
    return std::move(*bytes);
}

// An argument of an action, as its usage shows it: ID, [MAXLEN] (may be left
// out), TEXT... (the rest of the line).
struct Argument
{
    // required adds one word to a line's minimum. optional raises only its maximum. rest removes
    // the maximum.
    enum Kind
    {
        required,
        optional,
        rest,
    };
    const char* name;
    Kind kind = required;
};

class ScriptRun;

// One action of a script: its words, its arguments, whether it reaches the effect
// (created by the first action that does, before the action's arguments are
// checked) and what it does.
struct Action
{
    // The action's leading words, such as "param set". They are split with lineWords both to match
    // a line and to count its fixed words.
    const char* words;
    std::vector<Argument> arguments;
    bool needsEffect;
    // The ScriptRun member called with the line's words and the answer object to fill.
    void (ScriptRun::*run)(const Words& w, Json& a);

    std::size_t wordCount() const { return tambrix::text::lineWords(words, kMostWords).size(); }

    // "param text ID VALUE [MAXLEN]"
    std::string usage() const
    {
        std::string text = words;
        for (const Argument& argument : arguments)
            text += argument.kind == Argument::optional ? std::string(" [") + argument.name + "]"
                    : argument.kind == Argument::rest   ? std::string(" ") + argument.name + "..."
                                                        : std::string(" ") + argument.name;
        return text;
    }

    // Whether a line of that many words fits.
    bool takes(std::size_t lineWords) const
    {
        // Take "param text ID VALUE [MAXLEN]": 2 words plus 2 required arguments give a minimum of
        // 4, and the maximum is 2 + 3 = 5, so lines of 4 or 5 words fit. For "param parse ID
        // TEXT..." the minimum is 4 and longer lines fit as well.
        std::size_t required = wordCount();
        bool rest = false;
        for (const Argument& argument : arguments)
        {
            required += argument.kind != Argument::optional ? 1 : 0;
            rest = rest || argument.kind == Argument::rest;
        }
        return lineWords >= required && (rest || lineWords <= wordCount() + arguments.size());
    }
};

const std::vector<Action>& actions();

// The action a line's words name, or null.
const Action* actionFor(const Words& w)
{
    // The first action in table order whose words begin the line wins, and the line's further
    // words are its arguments.
    for (const Action& action : actions())
    {
        const Words words = tambrix::text::lineWords(action.words, kMostWords);
        if (w.size() >= words.size() && std::equal(words.begin(), words.end(), w.begin()))
            return &action;
    }
    return nullptr;
}

// The words that may follow `first` (a word that begins actions of two words:
// param, chunk, gui) as a message lists them ("open, close"), or nothing when none may.
std::string wordsAfter(std::string_view first)
{
    std::string after;
    for (const Action& action : actions())
    {
        const Words words = tambrix::text::lineWords(action.words, kMostWords);
        // Only two-word actions count. For "gui" this gives "open, close", and for a word that
        // begins no such action it gives nothing.
        if (words.size() == 2 && words[0] == first)
            after.append(after.empty() ? "" : ", ").append(words[1]);
    }
    return after;
}

class ScriptRun
{
public:
    ScriptRun(PluginSession& plugin, std::ostream& out) : plugin_(plugin), out_(out) { transport_.stop(0); }

    ~ScriptRun() { releaseAll(); }

    // Answers every line of `in`; see runScript().
    int answerLines(std::istream& in, int64_t* tooLongLine)
    {
        // Becomes false after any error answer. The loop still answers every later line, so one
        // bad line fails the run without stopping it.
        bool clean = true;
        int64_t line = 0;
        for (tambrix::io::LineRead read;
             (read = tambrix::io::readLine(in, text_, line)) != tambrix::io::LineRead::endOrError;)
        {
            if (read == tambrix::io::LineRead::tooLong)
            {
                if (tooLongLine != nullptr)
                    *tooLongLine = line;
                // A line that is too long stops the run. Its number goes to tooLongLine so the
                // caller can name it.
                return tambrix::io::exitUsage;
            }
            // The split keeps one word more than any action takes, so a line with too many words
            // still shows that it has too many when takes() checks it.
            const Words w = tambrix::text::lineWords(text_, kMostWords + 1);
            if (w.empty())
                continue;
            const Action* action = actionFor(w);
            // An unknown command is shown as a message shows words: a line may be long.
            const std::string command = action != nullptr ? action->words
                                        : wordsAfter(w[0]).empty() || w.size() < 2
                                            ? printable(w[0])
                                            : std::string(w[0]) + " " + printable(w[1]);
            // Every answer starts with the line number and the command. The action adds its own
            // keys, then "ok" is set.
            Json answer{{"line", line}, {"command", command}};
            // Room for every key at once: growing would copy each value, one perhaps as long as the line.
            answer.get_ref<Json::object_t&>().reserve(16);
            try
            {
                // Identifiers go to the plug-in as C strings: a NUL byte would cut them short.
                if (text_.find('\0') != std::string::npos)
                    fail("the line holds a NUL byte");
                execute(action, w, answer);
                answer["ok"] = true;
            }
            catch (const ScriptError& e)
            {
                clean = false;
                // The answer is rebuilt, so any keys the action set before failing are not
                // reported.
                answer = Json{{"line", line},
                              {"command", command},
                              {"ok", false},
                              {"error", "line " + std::to_string(line) + ": " + e.message}};
            }
            out_ << tambrix::text::jsonText(answer) << '\n';
            if (!out_.flush())
                return tambrix::io::exitFailure; // nobody hears the answers: stop
        }
        // Success only when every line was answered without an error.
        return clean ? tambrix::io::exitSuccess : tambrix::io::exitFailure;
    }

private:
    friend const std::vector<Action>& actions();

    void execute(const Action* action, const Words& w, Json& a)
    {
        if (action == nullptr)
        {
            // An unknown line gets one of three messages: a first word that begins no action, a
            // lone prefix such as "gui", or a prefix followed by an unknown second word.
            const std::string choices = wordsAfter(w[0]);
            if (choices.empty())
                fail("unknown command '" + printable(w[0]) + "'");
            const std::string first(w[0]); // param, chunk or gui
            if (w.size() < 2)
                fail("'" + first + "' must be followed by one of: " + choices);
            fail("unknown command '" + first + " " + printable(w[1]) + "' ('" + first +
                 "' is followed by one of: " + choices + ")");
        }
        if (action->needsEffect)
            instance();
        if (!action->takes(w.size()))
            fail("expected '" + action->usage() + "'");
        (this->*action->run)(w, a);
    }

    EffectInstance& instance()
    {
        // After release no new instance is made, so every later action that needs the effect fails
        // here.
        if (released_)
            fail("the effect has been released");
        if (!instance_)
        {
            // Made on first need from the default setup with maxBlock set to kBlock. If creation
            // fails, that line fails, and the next line that needs the effect tries again.
            EffectInstance::Setup setup = kSetup;
            setup.maxBlock = kBlock;
            std::string error;
            instance_ = EffectInstance::create(plugin_, setup, &error);
            if (!instance_)
                fail(error);
        }
        return *instance_;
    }

    void paramList(const Words&, Json& a)
    {
        Result counted = kResultOk;
        // readParameters puts the result of its count query in counted, and the answer reports
        // that result next to the list it read.
        const std::vector<ParameterFacts> parameters = readParameters(instance().effect(), &counted);
        a["result"] = counted;
        Json list = Json::array();
        for (const ParameterFacts& p : parameters)
            list.push_back(
                tool::parameterJson(p, {"id", "name", "value", "text", "default", "steps", "automatable"}));
        a["params"] = std::move(list);
    }

    void paramGet(const Words& w, Json& a)
    {
        IEffectParameters& e = instance().effect();
        a["id"] = w[2];
        double value = 0.0;
        // The ID is copied into a std::string to get a NUL-terminated C string. answerLines has
        // already refused lines that hold a NUL byte.
        const Result r = e.GetParameterNormalizedValue(std::string(w[2]).c_str(), &value);
        a["result"] = r;
        if (r == kResultOk)
        {
            HostString text;
            // The text is asked for only when the value query succeeded. Its own result is not
            // reported, and 32 is the same length paramText uses by default.
            e.GetParameterValueString(std::string(w[2]).c_str(), &text, 32);
            a["value"] = value;
            a["text"] = text.text();
        }
    }

    // A host update, then whatever the plug-in asked for meanwhile.
    void paramSet(const Words& w, Json& a)
    {
        // VALUE is read before the update, so a malformed number fails the line without any call
        // to the plug-in.
        const double value = number(w[3], kHostValue, "VALUE");
        a["id"] = w[2];
        a["result"] = instance().update(std::string(w[2]).c_str(), value);
        valueNow(w[2], a);
    }

    // A change from the plug-in's side (touch, request, release to the host's
    // automation), which the host answers with an update.
    void paramRequest(const Words& w, Json& a)
    {
        const double value = number(w[3], kHostValue, "VALUE");
        a["id"] = w[2];
        a["result"] = instance().effect().SetParameterNormalizedValue(std::string(w[2]).c_str(), value);
        // The plug-in's own change is followed by the instance delivering what was requested, and
        // deliverRequests' return is reported as "updates".
        a["updates"] = instance().deliverRequests();
        valueNow(w[2], a);
    }

    // The parameter's normalised value, when the plug-in tells it.
    void valueNow(std::string_view id, Json& a)
    {
        double now = 0.0;
        if (instance().effect().GetParameterNormalizedValue(std::string(id).c_str(), &now) == kResultOk)
            a["value"] = now;
    }

    void paramText(const Words& w, Json& a)
    {
        const double value = number(w[3], kHostValue, "VALUE");
        // MAXLEN is 32 when the line leaves it out.
        const auto maxLength = static_cast<int32_t>(w.size() > 4 ? number(w[4], kMaxLength, "MAXLEN") : 32);
        HostString text;
        a["id"] = w[2];
        a["result"] = instance().effect().GetParameterStringFromValue(std::string(w[2]).c_str(), value, &text,
                                                                      maxLength);
        a["text"] = text.text();
    }

    // TEXT is the line's words from the fourth on, joined by one space.
    void paramParse(const Words& w, Json& a)
    {
        // The value is reported only when the parse returns kResultOk, so the -1 start value is
        // never shown.
        double value = -1.0;
        const Result r = instance().effect().GetParameterValueFromString(
            std::string(w[2]).c_str(), &value, HostString(tambrix::text::joinedWords(text_, 3)));
        a["id"] = w[2];
        a["result"] = r;
        if (r == kResultOk)
            a["value"] = value;
    }

    void chunkList(const Words&, Json& a)
    {
        Result counted = kResultOk;
        Json list = Json::array();
        for (const ChunkFacts& c : readChunks(instance().effect(), &counted))
            list.push_back({{"result", c.idResult},
                            {"id", tambrix::text::fourCharText(c.id)},
                            {"size_result", c.sizeResult},
                            {"size", c.size}});
        a["result"] = counted;
        a["chunks"] = std::move(list);
    }

    void chunkGet(const Words& w, Json& a)
    {
        IEffectParameters& e = instance().effect();
        const uint32_t id = chunkId(w[2]);
        uint32_t size = 0;
        // The size comes first so the record can be built with exactly that much payload room.
        Result r = e.GetChunkSize(id, &size);
        a["id"] = w[2];
        if (r != kResultOk)
        {
            a["result"] = r;
            return;
        }
        // The announced size is capped before the record is allocated.
        if (size > tambrix::io::maxChunkPayload)
            fail("the plug-in announced " + std::to_string(size) + " bytes");
        ChunkRecord record(id, std::vector<uint8_t>(size, 0), 0);
        r = e.GetChunk(id, record.get());
        a["result"] = r;
        const ChunkHeader header = record.header();
        // header.size is what the plug-in wrote. The header keys are set first, but if the size is
        // below zero or above the record's room the line fails, and the error answer carries none
        // of them.
        const int32_t written = header.size;
        a["size"] = written;
        a["version"] = header.version;
        a["chunk_id"] = tambrix::text::fourCharText(header.chunkId);
        a["name"] = record.name();
        if (written < 0 || static_cast<uint32_t>(written) > size)
            fail("the plug-in wrote a size of " + std::to_string(written) + " into a record of " +
                 std::to_string(size) + " bytes");
        // Only the written bytes are hexed. For example, 16 bytes announced and 10 written give 20
        // hex digits.
        a["hex"] = tambrix::text::hexBytes(record.payload(static_cast<std::size_t>(written)));
    }

    void chunkSet(const Words& w, Json& a)
    {
        ChunkRecord record = sentChunk(w, a);
        a["result"] = instance().effect().SetChunk(record.header().chunkId, record.get());
    }

    void chunkCompare(const Words& w, Json& a)
    {
        ChunkRecord record = sentChunk(w, a);
        // The flag starts at 0xFF, so a flag the plug-in leaves alone reads as not equal. Only the
        // value 1 counts as equal.
        uint8_t equal = 0xFF;
        a["result"] = instance().effect().CompareActiveChunk(record.get(), &equal);
        a["equal"] = equal == 1;
    }

    // The record of a line ACTION ID HEX [VERSION] (version -1 unless given).
    static ChunkRecord sentChunk(const Words& w, Json& a)
    {
        const uint32_t id = chunkId(w[2]);
        const std::vector<uint8_t> payload = fromHex(w[3]);
        const auto version = static_cast<int32_t>(w.size() > 4 ? number(w[4], kVersion, "VERSION") : -1);
        a["id"] = w[2];
        return ChunkRecord(id, payload, version);
    }

    void guiOpen(const Words&, Json& a)
    {
        EffectInstance& e = instance();
        if (!gui_)
        {
            std::string error;
            // A second "gui open" reuses the GUI already open and only sets a fresh container.
            gui_ = e.openGui(&error);
            if (!gui_)
                fail(error);
        }
        // No display here: the container offers no native view.
        a["result"] = gui_->setViewContainer(gui_->newViewContainer(kViewTypeNSView, nullptr));
        ViewPoint size;
        // The size is read after the container is set, whatever setViewContainer returned.
        a["size_result"] = gui_->gui()->GetViewSize(&size);
        a["width"] = static_cast<double>(size.horz);
        a["height"] = static_cast<double>(size.vert);
    }

    void guiClose(const Words&, Json& a)
    {
        // Needs no effect, only an open GUI. Closing removes the container but keeps the GUI,
        // which a later "gui open" reuses.
        if (!gui_)
            fail("no GUI is open");
        a["result"] = gui_->removeViewContainer();
    }

    void changes(const Words&, Json& a)
    {
        // Stays -1 when the plug-in writes no count.
        int32_t changes = -1;
        a["result"] = instance().effect().GetNumberOfChanges(&changes);
        a["changes"] = changes;
    }

    void packets(const Words&, Json& a)
    {
        Json list = Json::array();
        std::size_t dropped = 0;
        // Reports the packet log the instance returns, with the count it dropped shown only when
        // that count is not zero.
        for (const PostedPacket& p : instance().takePacketLog(&dropped))
        {
            Json packet{{"port", p.port}, {"hex", tambrix::text::hexBytes(p.data)}};
            // A four-byte packet is also read as a float in the machine's byte order. On a
            // little-endian machine the bytes 0000803f read as 1.0.
            if (p.data.size() == 4)
            {
                float f = 0.0f;
                std::memcpy(&f, p.data.data(), 4);
                packet["float"] = static_cast<double>(f);
            }
            list.push_back(std::move(packet));
        }
        a["packets"] = std::move(list);
        if (dropped != 0)
            a["dropped"] = dropped;
    }

    void live(const Words&, Json& a) { a["live"] = plugin_.canUnloadNow(); }

    void traces(const Words&, Json& a)
    {
        Json list = Json::array();
        std::size_t dropped = 0;
        for (const TraceRecord& trace : plugin_.host().services().takeTraces(&dropped))
            list.push_back({{"priority", trace.priority}, {"message", trace.message}});
        a["traces"] = std::move(list);
        if (dropped != 0)
            a["dropped"] = dropped;
    }

    // Releases the GUI and the instance, then reports canUnloadNow. After this, any action that
    // needs the effect fails.
    void release(const Words&, Json& a)
    {
        releaseAll();
        a["live"] = plugin_.canUnloadNow();
    }

    // A second effect object, never initialised, asked what a careless host asks
    // before Initialize: coefficients, an update, parameter and chunk queries.
    void uninitialized(const Words&, Json& a)
    {
        // Works on an object separate from instance_, made directly from the registered effect
        // creator. It leaves the script's own instance untouched.
        HostEffectDescriptor* descriptor = plugin_.effect();
        const EffectCreator creator = descriptor != nullptr ? effectCreatorOf(*descriptor) : nullptr;
        if (creator == nullptr)
            fail("the plug-in registered no effect creator (procedure 0)");
        EffectDriver driver(plugin_.host());
        const Result created = driver.create(creator);
        if (created != kResultOk)
            fail("creating the effect failed with " + std::to_string(created));
        IEffectParameters& e = *driver.effect();
        // Each call's Result is recorded whatever it is. Only a missing creator or a failed
        // creation ends the line with an error.
        a["generate_coefficients"] = e.GenerateCoefficients();
        a["update"] = e.UpdateParameterNormalizedValue("0", 0.5, 0);
        int32_t count = -1;
        a["number_of_parameters"] = e.GetNumberOfParameters(&count);
        a["parameters"] = count;
        uint32_t size = 0;
        a["chunk_size"] = e.GetChunkSize(chunkId("elck"), &size);
        int32_t changes = -1;
        a["changes"] = e.GetNumberOfChanges(&changes);
        a["uninitialize"] = e.Uninitialize();
        a["release"] = driver.release();
    }

    // One message for the MIDI input node in the next processed block.
    void midi(const Words& w, Json& a)
    {
        // HEX holds one to three bytes. For example, "90403f" is three bytes.
        const std::vector<uint8_t> bytes = fromHex(w[1]);
        if (bytes.empty() || bytes.size() > 3)
            fail("a MIDI message has 1 to 3 bytes");
        MidiNode* node = instance().algorithm().midiNodeOfType(kMidiNodeLocalInput);
        if (node == nullptr)
            fail("the component has no MIDI input node");
        MidiPacket packet;
        packet.length = static_cast<uint32_t>(bytes.size());
        std::memcpy(packet.data, bytes.data(), bytes.size());
        // The queue refuses a message once the next block already holds capacity() messages.
        if (!node->queue(packet))
            fail("the next block already holds " + std::to_string(node->capacity()) + " MIDI messages");
        a["queued"] = node->queued();
    }

    void play(const Words& w, Json& a)
    {
        const double bpm = number(w[1], tambrix::render::tempoRule, "BPM");
        const double ppq = number(w[2], tambrix::render::positionRule, "PPQ");
        // Play starts at the current sample_, so the transport position runs on from where
        // processing stopped.
        transport_.play(sample_, bpm, ppq);
        a["playing"] = true;
        a["bpm"] = bpm;
        a["ppq"] = ppq;
    }

    void stop(const Words&, Json& a)
    {
        a["playing"] = false;
        // The answer holds the song position reached at sample_ when stopping.
        a["ppq"] = transport_.stop(sample_);
    }

    void process(const Words& w, Json& a)
    {
        const int64_t blocks = number(w[1], kBlocks, "BLOCKS");
        EffectInstance& e = instance();
        const MidiNode* midiOut = e.algorithm().midiNodeOfType(kMidiNodeLocalOutput);
        float peak = 0.0f;
        int64_t midiPosted = 0;
        std::vector<const float*> outputs;
        tambrix::render::BlockProcessor player;
        player.channels = kSetup.channels;
        player.runBlock =
            [&](const tambrix::render::TransportPosition& position, int frames, std::string& error)
        {
            // A null result from runInstanceBlock skips the peak scan and is handed back to
            // playBlocks.
            const float* const* out = play::runInstanceBlock(e, position, frames, outputs, error);
            if (midiOut != nullptr)
                midiPosted += static_cast<int64_t>(midiOut->posted().size() + midiOut->dropped());
            for (int i = 0; out != nullptr && i < frames; ++i)
                peak = std::max(peak, std::fabs(out[0][i]));
            return out;
        };
        tambrix::render::PulseCounter pulses;
        std::string error;
        // For example, sample_ 1024 and 3 blocks give an end of 1024 + 3 × 512 = 2560.
        const int64_t end = sample_ + blocks * kBlock;
        if (!tambrix::render::playBlocks(player, transport_, sample_, end, kBlock, pulses, {}, error))
            fail(error);
        // The position advances only when all blocks played. A failed run fails the line and
        // leaves sample_ where it was.
        sample_ = end;
        a["blocks"] = blocks;
        a["samples"] = sample_;
        a["pulses"] = pulses.count();
        a["peak"] = static_cast<double>(peak);
        a["midi_out"] = midiPosted;
    }

    void releaseAll()
    {
        gui_.reset(); // takes the container away, uninitialises and releases the GUI
        instance_.reset();
        // From here on instance() refuses. The destructor also calls releaseAll, so a run that
        // ends early still releases everything.
        released_ = true;
    }

    PluginSession& plugin_;
    std::ostream& out_;
    std::string text_; // the line being answered
    std::unique_ptr<EffectInstance> instance_;
    std::unique_ptr<GuiDriver> gui_;
    bool released_ = false;
    // Starts at 120 BPM and position 0, and the constructor stops it at sample 0.
    tambrix::render::TransportSimulation transport_{kSetup.sampleRate, 120.0, 0.0};
    int64_t sample_ = 0;
};

const std::vector<Action>& actions()
{
    using A = Argument;
    using S = ScriptRun;
    // The order here is the order of the usage lines. needsEffect is false for actions that work
    // without the instance, or that must not create one.
    static const std::vector<Action> table{
        {"param list", {}, true, &S::paramList},
        {"param get", {{"ID"}}, true, &S::paramGet},
        {"param set", {{"ID"}, {"VALUE"}}, true, &S::paramSet},
        {"param request", {{"ID"}, {"VALUE"}}, true, &S::paramRequest},
        {"param text", {{"ID"}, {"VALUE"}, {"MAXLEN", A::optional}}, true, &S::paramText},
        {"param parse", {{"ID"}, {"TEXT", A::rest}}, true, &S::paramParse},
        {"chunk list", {}, true, &S::chunkList},
        {"chunk get", {{"ID"}}, true, &S::chunkGet},
        {"chunk set", {{"ID"}, {"HEX"}, {"VERSION", A::optional}}, true, &S::chunkSet},
        {"chunk compare", {{"ID"}, {"HEX"}, {"VERSION", A::optional}}, true, &S::chunkCompare},
        {"gui open", {}, true, &S::guiOpen},
        {"gui close", {}, false, &S::guiClose},
        {"process", {{"BLOCKS"}}, true, &S::process},
        {"midi", {{"HEX"}}, true, &S::midi},
        {"play", {{"BPM"}, {"PPQ"}}, false, &S::play},
        {"stop", {}, false, &S::stop},
        {"changes", {}, true, &S::changes},
        {"packets", {}, true, &S::packets},
        {"live", {}, false, &S::live},
        {"traces", {}, false, &S::traces},
        {"uninitialized", {}, false, &S::uninitialized},
        {"release", {}, false, &S::release},
    };
    return table;
}

std::string scriptUsage()
{
    std::string text = "usage: aaxhost script BUNDLE SCRIPT|-\n"
                       "Replays a host's conversation with one effect instance, read from SCRIPT (- for "
                       "standard input), one action a line, each answered by a line of JSON:\n";
    for (const Action& action : actions())
        text += "  " + action.usage() + "\n";
    return text + tool::bundleNote;
}

} // namespace

std::vector<std::string> actionUsages()
{
    // The same lines scriptUsage prints, without the indent.
    std::vector<std::string> usages;
    for (const Action& action : actions())
        usages.push_back(action.usage());
    return usages;
}

int runScript(PluginSession& plugin, std::istream& in, std::ostream& out, int64_t* tooLongLine)
{
    // The caller keeps the session and starts and closes it. This form only answers the lines.
    ScriptRun script(plugin, out);
    return script.answerLines(in, tooLongLine);
}

int runScript(const std::string& bundle, std::istream& in, std::ostream& out, std::ostream& err,
              const std::string& scriptName)
{
    std::string error;
    auto plugin = PluginSession::load(bundle, &error);
    if (!plugin || !plugin->start(&error))
    {
        err << "aaxhost script: " << error << "\n";
        // A bundle that cannot be loaded is a usage error, while one that loads but fails to start
        // is a failure.
        return plugin ? tambrix::io::exitFailure : tambrix::io::exitUsage;
    }
    int64_t tooLongLine = 0;
    const int status = runScript(*plugin, in, out, &tooLongLine);
    // tooLongLine stays 0 unless answerLines stopped on a line that was too long.
    if (tooLongLine != 0)
        err << "aaxhost script: " << scriptName << ":" << tooLongLine << ": " << tambrix::io::lineTooLong
            << "\n";
    // The session is closed after the run whatever the status, and close's result is not part of
    // the status.
    plugin->close();
    return status;
}

int runScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::string name = "aaxhost script";
    // A help argument anywhere wins over everything else.
    if (std::any_of(args.begin(), args.end(), tambrix::io::isHelp))
    {
        out << scriptUsage();
        return tambrix::io::exitSuccess;
    }
    if (args.size() != 2)
        return tambrix::io::usageError(err, name,
                                       std::string(args.size() < 2 ? "too few" : "too many") +
                                           " arguments (BUNDLE and SCRIPT)");
    const std::string& bundle = args[0];
    const std::string& script = args[1];
    if (bundle.empty() || script.empty())
        return tambrix::io::usageError(
            err, name, std::string(bundle.empty() ? "BUNDLE" : "SCRIPT") + " needs a file name");
    if (const std::string refusal =
            tambrix::io::standardOutputRefusal({tool::bundleInput(bundle), {"the script", script}});
        !refusal.empty())
    {
        err << name << ": " << refusal << "\n";
        return tambrix::io::exitUsage;
    }
    tambrix::io::InputFile file;
    // A script that cannot be opened is a usage error, and the bundle is never loaded.
    if (!file.open(script))
    {
        err << name << ": " << file.error() << "\n";
        return tambrix::io::exitUsage;
    }
    // file.name() names the script in the message about a line that is too long.
    const int status = runScript(bundle, file.stream(), out, err, file.name());
    // A script cut short by a read error is not a script that ran.
    if (const std::string failure = file.readError(); !failure.empty())
    {
        err << name << ": " << failure << "\n";
        return tambrix::io::exitUsage;
    }
    return status;
}

} // namespace aaxhost::script
