#pragma once
// Where the other mail programs keep their accounts. Keys lie under the
// user's own hive unless they start with the classes hive's name.
namespace prv::mail_keys {

inline constexpr char kClassesRoot[] = "HKEY_CLASSES_ROOT\\";

inline constexpr char kOutlookExpressAccounts[] = "Software\\Microsoft\\Internet Account Manager\\Accounts";
inline constexpr char kOutlookExpressOpen[] = "Microsoft Internet Mail Message\\shell\\open\\command";
inline constexpr char kOutlook98Accounts[] =
    "Software\\Microsoft\\Office\\8.0\\Outlook\\Internet Account Manager\\Accounts";
inline constexpr char kOutlook98Open[] = "outlook\\shell\\open\\command";

inline constexpr char kEudoraCommandLine[] = "Software\\Qualcomm\\Eudora\\CommandLine";

inline constexpr char kInternetMail[] = "Software\\Microsoft\\Internet Mail and News\\Mail";
inline constexpr char kInternetMailPop3[] = "Software\\Microsoft\\Internet Mail and News\\Mail\\POP3\\";

inline constexpr char kNetscape[] = "Software\\Netscape\\Netscape Navigator";
inline constexpr char kNetscapeUser[] = "Software\\Netscape\\Netscape Navigator\\User";
inline constexpr char kNetscapeMain[] = "Software\\Netscape\\Netscape Navigator\\Main";
inline constexpr char kNetscapeServices[] = "Software\\Netscape\\Netscape Navigator\\Services";
inline constexpr char kNetscapeMail[] = "Software\\Netscape\\Netscape Navigator\\Mail";

}  // namespace prv::mail_keys
