#pragma once
// Every English text that is shown passes through a translator.
#include <string>
#include <string_view>

namespace prv {

class Translator {
public:
    virtual ~Translator() = default;
    virtual std::string translate(std::string_view english) = 0;
    virtual std::string translateBack(std::string_view translated) = 0;
};

class IdentityTranslator final : public Translator {
public:
    std::string translate(std::string_view english) override { return std::string(english); }
    std::string translateBack(std::string_view text) override { return std::string(text); }
};

}  // namespace prv
