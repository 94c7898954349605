#pragma once

#include <string>
#include <utility>

namespace aaxhost
{

// What a step of loading or playing a plug-in answers when it fails (opening the
// binary, starting a session, creating or playing an effect instance): its empty
// answer (false, null, no text), with the reason in *error when asked for.
struct Failure
{
    Failure(std::string* error, std::string reason)
    {
        if (error != nullptr)
            *error = std::move(reason);
    }
    template <class Answer>
    operator Answer() const
    {
        return Answer{};
    }
};

} // namespace aaxhost
