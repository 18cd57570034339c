// The provider file and the password command's text.
#include <gtest/gtest.h>

#include "core/signin/oauth_providers.h"
#include "core/signin/password_command.h"

namespace prv {
namespace {

TEST(Providers, PresetsComeWithEndpointsAndNoClient) {
    const std::vector<OAuthProvider> presets = presetProviders();
    ASSERT_EQ(presets.size(), 2u);
    for (const OAuthProvider& p : presets) {
        EXPECT_TRUE(p.authorizationEndpoint.starts_with("https://")) << p.name;
        EXPECT_TRUE(p.tokenEndpoint.starts_with("https://")) << p.name;
        EXPECT_FALSE(p.scope.empty()) << p.name;
        EXPECT_FALSE(p.hasClient()) << "the program ships no client id";
    }
    // An empty text gives back exactly the presets, in the same order, so a user without any
    // entries still finds them in the list.
    EXPECT_EQ(readProviders(""), presets);
}

TEST(Providers, TheFilesEntriesComeBackAndPresetsFillIn) {
    std::vector<OAuthProvider> providers = presetProviders();
    providers[0].clientId = "12345.apps";
    providers[0].clientSecret = "GOCSPX-not-so-secret";
    OAuthProvider own;
    own.name = "Our own";
    own.authorizationEndpoint = "http://127.0.0.1:8080/authorize";
    own.tokenEndpoint = "http://127.0.0.1:8080/token";
    own.scope = "mail";
    own.clientId = "cid";
    // The own entry goes to the front, so the round trip also shows that the order of the list is
    // kept. Preset 0 carries a client by now, so its edited copy has to come back, not a fresh
    // preset.
    providers.insert(providers.begin(), own);
    const std::string text = providersText(providers);
    EXPECT_EQ(text.find("not-so-secret"), std::string::npos) << "a client secret is kept obscured";
    EXPECT_EQ(readProviders(text), providers);

    // A file that names only its own entry gets the presets after it.
    const auto read = readProviders("[provider Our own]\ntoken=http://t/\nclient-id=c\n");
    // One entry from the text plus the two presets it doesn't name makes three.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].tokenEndpoint, "http://t/");
    EXPECT_NE(findProvider(read, presetProviders()[1].name), nullptr);
    // The lookup is case-sensitive: the entry is called "Our own", so this spelling finds nothing
    // and gives null.
    EXPECT_EQ(findProvider(read, "our own"), nullptr);
}

TEST(PasswordCommand, SplitsWordsAsTheUserWroteThemAndNothingMore) {
    using Args = std::vector<std::string>;
    // No shell is involved, so $HOME, * and | come back as plain words. Inside double quotes a
    // backslash vanishes before a quote or a dollar but stays before d; outside quotes it joins e
    // and f into one word. An open quote, a trailing backslash or an empty program name gives
    // nullopt, while an empty later argument is kept.
    const struct {
        const char* text;
        std::optional<Args> arguments;
    } cases[] = {
        {"pass show mail/work", Args{"pass", "show", "mail/work"}},
        {"  secret-tool lookup  service 'my mail' ", Args{"secret-tool", "lookup", "service", "my mail"}},
        {R"(helper "a \"b\" \$c \d" e\ f)", Args{"helper", R"(a "b" $c \d)", "e f"}},
        {"echo $HOME * | rm -rf ~ ; x", Args{"echo", "$HOME", "*", "|", "rm", "-rf", "~", ";", "x"}},
        {"tool ''", Args{"tool", ""}},
        {"tool 'unfinished", std::nullopt},
        {"tool \"unfinished", std::nullopt},
        {"tool \\", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"'' arg", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(commandArguments(c.text), c.arguments) << c.text;
}

TEST(PasswordCommand, TheFirstLineIsTheSecret) {
    EXPECT_EQ(firstOutputLine("s3cr et\r\nsecond line\n"), "s3cr et");
    EXPECT_EQ(firstOutputLine("no line end"), "no line end");
    // An empty first line means no secret at all; the search doesn't go on to the second line.
    EXPECT_EQ(firstOutputLine("\nsecond"), std::nullopt);
    EXPECT_EQ(firstOutputLine(""), std::nullopt);
}

}  // namespace
}  // namespace prv
