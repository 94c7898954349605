/*
 * Turns call arguments into Values that own their data, formats Values as text, and keeps a
 * numbered list of calls under one mutex. toValue copies text and bytes out of the caller's
 * memory, so a kept call stays readable after those buffers are gone. record stamps each kept call
 * with the next sequence number, and clear both empties the list and restarts the numbering at
 * zero. Every query answers a copy taken under the lock.
 */
#include "aaxhost/CallRecorder.h"

#include "aaxhost/Identifiers.h"

#include "tambrix/text/Hex.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <type_traits>

namespace aaxhost
{

// A null text or byte pointer becomes a null Value; a byte argument copies exactly a.size bytes
// starting at data; every other alternative is passed through as it is.
Value toValue(const Arg& arg)
{
    return std::visit(
        [](const auto& a) -> Value
        {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, TextArg>)
                return a.text == nullptr ? Value(nullptr) : Value(std::string(a.text));
            else if constexpr (std::is_same_v<T, BytesArg>)
            {
                const auto* bytes = static_cast<const uint8_t*>(a.data);
                return bytes == nullptr ? Value(nullptr) : Value(Bytes(bytes, bytes + a.size));
            }
            else
                return a;
        },
        arg);
}

std::string valueToString(const Value& value)
{
    return std::visit(
        [](const auto& v) -> std::string
        {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                return "null";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, double>)
            {
                char text[32];
                // Seventeen significant digits are enough for the text to read back as the same
                // double.
                std::snprintf(text, sizeof text, "%.17g", v);
                return text;
            }
            else if constexpr (std::is_same_v<T, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<T, Uid>)
                return describeIdentifier(v);
            else if constexpr (std::is_same_v<T, Bytes>)
                return "[" + tambrix::text::hexBytes(v.data(), v.size(), true, " ") + "]";
            else
            {
                // The remaining alternative is printed with %p.
                char text[32];
                std::snprintf(text, sizeof text, "%p", v);
                return text;
            }
        },
        value);
}

std::string Call::toString() const
{
    // For example object "Controller", operation "SetSignalLatency" and one int64_t argument 64
    // give Controller.SetSignalLatency(64).
    std::string text = object + "." + operation + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += valueToString(args[i]);
    }
    return text + ")";
}

void CallRecorder::record(Call call)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A call made while disabled is dropped and does not advance the sequence count.
    if (!enabled_)
        return;
    // Sequence numbers count kept calls from zero since the last clear, with no gaps.
    call.sequence = next_++;
    calls_.push_back(std::move(call));
}

std::vector<Call> CallRecorder::calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

template <class Keep>
std::vector<Call> CallRecorder::select(Keep keep) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> result;
    // The predicate runs while mutex_ is held, so it must not call back into the recorder.
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(result), keep);
    return result;
}

std::vector<Call> CallRecorder::calls(std::string_view operation) const
{
    return select([&](const Call& call) { return call.operation == operation; });
}

std::vector<Call> CallRecorder::calls(std::string_view object, std::string_view operation) const
{
    return select([&](const Call& call) { return call.object == object && call.operation == operation; });
}

std::size_t CallRecorder::count(std::string_view operation) const
{
    return calls(operation).size();
}

std::size_t CallRecorder::size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

void CallRecorder::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    next_ = 0;
}

std::string CallRecorder::dump() const
{
    std::string text;
    // One snapshot is taken through calls(), so the dump stays consistent while other threads go
    // on recording.
    for (const Call& call : calls())
        text += std::to_string(call.sequence) + ": " + call.toString() + "\n";
    return text;
}

} // namespace aaxhost
