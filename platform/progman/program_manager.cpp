#include "platform/progman/program_manager.h"

#include <charconv>

#include "core/text/text_match.h"

namespace prv::progman {
namespace {

class ProgmanConversation : public dde::DdeConversation {
public:
    ProgmanConversation(std::shared_ptr<ProgramManager> service, XdgDirectories dirs)
        : service_(std::move(service)), groups_(std::move(dirs)) {}

    bool execute(std::string_view command) override {
        const std::optional<std::vector<DdeCommand>> commands = parseDdeCommands(command);
        if (!commands || commands->empty()) return false;
        for (const DdeCommand& one : *commands) {
            if (!service_->run(groups_, one)) return false;
        }
        return true;
    }

    std::optional<std::string> request(std::string_view item) override {
        if (!equalsNoCase(item, kProgmanService)) return std::nullopt;
        std::string text;
        for (const std::string& name : groups_.groupNames()) text += name + "\r\n";
        return text;
    }

private:
    std::shared_ptr<ProgramManager> service_;
    XdgProgramGroups groups_;
};

bool argumentCountWithin(const DdeCommand& command, std::size_t least, std::size_t most) {
    return command.arguments.size() >= least && command.arguments.size() <= most;
}

// The name argument, without its quotes; empty names name nothing.
std::string nameArgument(const DdeCommand& command, std::size_t index) {
    return index < command.arguments.size() ? unquotedArgument(command.arguments[index]) : std::string();
}

bool isNumber(std::string_view text) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// An item without a name is called after its program's file name.
std::string programName(const std::string& program) {
    const std::size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

}  // namespace

std::unique_ptr<dde::DdeConversation> ProgramManager::connect(std::string_view topic) {
    if (!equalsNoCase(topic, kProgmanService)) return nullptr;
    std::optional<XdgDirectories> dirs = writableXdgDirectories();
    if (!dirs) return nullptr;
    return std::make_unique<ProgmanConversation>(shared_from_this(), std::move(*dirs));
}

bool ProgramManager::run(XdgProgramGroups& groups, const DdeCommand& command) {
    const std::string_view name = command.name;
    if (equalsNoCase(name, "CreateGroup")) return createGroup(groups, command);
    if (equalsNoCase(name, "ShowGroup")) return showGroup(groups, command);
    if (equalsNoCase(name, "AddItem")) return addItem(groups, command);
    // Positions mean nothing in a menu, so replacing an item is deleting it.
    if (equalsNoCase(name, "DeleteItem") || equalsNoCase(name, "ReplaceItem")) return deleteItem(groups, command);
    if (equalsNoCase(name, "DeleteGroup")) return deleteGroup(groups, command);
    if (equalsNoCase(name, "ReloadGroup")) return reloadGroup(groups, command);
    if (equalsNoCase(name, "ExitProgman")) return argumentCountWithin(command, 0, 1);
    return false;
}

bool ProgramManager::createGroup(XdgProgramGroups& groups, const DdeCommand& command) {
    // The group file names a Windows group file; a menu has none.
    const std::string group = nameArgument(command, 0);
    if (!argumentCountWithin(command, 1, 2) || group.empty() || !groups.create(group)) return false;
    setCurrentGroup(group);
    return true;
}

bool ProgramManager::showGroup(XdgProgramGroups& groups, const DdeCommand& command) {
    const std::string group = nameArgument(command, 0);
    if (!argumentCountWithin(command, 2, 2) || group.empty() || !isNumber(nameArgument(command, 1))) return false;
    if (!groups.exists(group)) return false;
    setCurrentGroup(group);
    return true;
}

bool ProgramManager::addItem(XdgProgramGroups& groups, const DdeCommand& command) {
    const std::string group = currentGroup();
    if (!argumentCountWithin(command, 1, 10) || group.empty()) return false;
    ApplicationEntry item;
    item.commandWords = commandLineWords(command.arguments[0]);
    if (item.commandWords.empty()) return false;
    item.name = nameArgument(command, 1);
    if (item.name.empty()) item.name = programName(item.commandWords.front());
    item.iconPath = nameArgument(command, 2);  // the icon index has no meaning for an icon file
    item.workingDirectory = nameArgument(command, 6);
    return groups.addItem(group, item);
}

bool ProgramManager::deleteItem(XdgProgramGroups& groups, const DdeCommand& command) {
    const std::string group = currentGroup();
    const std::string item = nameArgument(command, 0);
    return argumentCountWithin(command, 1, 1) && !group.empty() && !item.empty() && groups.removeItem(group, item);
}

bool ProgramManager::deleteGroup(XdgProgramGroups& groups, const DdeCommand& command) {
    const std::string group = nameArgument(command, 0);
    if (!argumentCountWithin(command, 1, 1) || group.empty() || !groups.remove(group)) return false;
    std::lock_guard lock(mutex_);
    if (XdgProgramGroups::sameGroup(currentGroup_, group)) currentGroup_.clear();
    return true;
}

bool ProgramManager::reloadGroup(XdgProgramGroups& groups, const DdeCommand& command) {
    const std::string group = nameArgument(command, 0);
    return argumentCountWithin(command, 1, 1) && !group.empty() && groups.exists(group) && groups.rewriteMenu(group);
}

std::string ProgramManager::currentGroup() const {
    std::lock_guard lock(mutex_);
    return currentGroup_;
}

void ProgramManager::setCurrentGroup(std::string group) {
    std::lock_guard lock(mutex_);
    currentGroup_ = std::move(group);
}

}  // namespace prv::progman
