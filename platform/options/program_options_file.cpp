#include "platform/options/program_options_file.h"

#include "platform/ini/ini_file.h"

namespace prv {

ProgramOptions loadProgramOptions(const std::string& programDir) {
    ProgramOptions o;
    const IniFile ini = IniFile::load(programDir + "prvln32.ini");
    auto read = [&ini](const char* key, std::string& field) {
        field = ini.readString("Program", key, field, 255);
    };
    read("NewsHost", o.newsHost);
    read("SupportAddress", o.supportAddress);
    read("HomePage", o.homePage);
    read("DefaultSmtpHost", o.defaultSmtpHost);
    read("NetAddressPop3Host", o.netAddressPop3Host);
    read("HotmailHost", o.hotmailHost);
    read("YahooHost", o.yahooHost);
    read("ImapTrustFile", o.imapTrustFile);
    return o;
}

}  // namespace prv
