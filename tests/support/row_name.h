#pragma once

// A table row's sentence as a test's name (GoogleTest takes only letters, digits
// and '_'): its words, each begun with a capital, without the rest.

#include <cctype>
#include <string>

namespace tambrix::test
{

inline std::string rowName(const char* sentence)
{
    std::string name;
    bool startOfWord = true;
    for (const char* c = sentence; *c != '\0'; ++c)
    {
        const bool alphanumeric = std::isalnum(static_cast<unsigned char>(*c)) != 0;
        if (alphanumeric)
            name += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        startOfWord = !alphanumeric;
    }
    return name;
}

} // namespace tambrix::test
