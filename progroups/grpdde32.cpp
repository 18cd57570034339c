// The exports: each formats its command and holds one conversation.
#include "progroups/grpdde32.h"

#include "progroups/command_buffer.h"
#include "progroups/progman_client.h"

using prv::progroups::CommandBuffer;
using prv::progroups::requestGroupList;
using prv::progroups::sendCommand;

namespace {

// A null text counts as empty: the caller's null must never reach the formatter.
const char* textOrEmpty(const char* text) { return text ? text : ""; }
bool isEmpty(const char* text) { return !text || !*text; }

int32_t send(const std::optional<CommandBuffer>& command) { return command ? sendCommand(*command) : 0; }

// Commands of one name: a null or empty name sends the empty command.
int32_t sendEmpty() { return sendCommand(CommandBuffer()); }

}  // namespace

extern "C" {

int32_t pmCreateGroup(const char* groupName, const char* groupFile) {
    if (isEmpty(groupFile)) return send(CommandBuffer::format("[CreateGroup(%s)]", textOrEmpty(groupName)));
    return send(CommandBuffer::format("[CreateGroup(%s,%s)]", textOrEmpty(groupName), groupFile));
}

int32_t pmDeleteGroup(const char* groupName) {
    if (isEmpty(groupName)) return sendEmpty();
    return send(CommandBuffer::format("[DeleteGroup(%s)]", groupName));
}

int32_t pmShowGroup(const char* groupName, uint32_t showCommand) {
    if (isEmpty(groupName)) return sendEmpty();
    return send(CommandBuffer::format("[ShowGroup(%s,%lu)]", groupName, static_cast<unsigned long>(showCommand)));
}

int32_t pmAddItem(const char* commandLine, const char* itemName, const char* iconPath, uint32_t iconIndex,
                  const char* defaultDirectory) {
    if (isEmpty(iconPath)) {
        return send(CommandBuffer::format("[AddItem(%s,%s,,,,,%s)]", textOrEmpty(commandLine), textOrEmpty(itemName),
                                          textOrEmpty(defaultDirectory)));
    }
    return send(CommandBuffer::format("[AddItem(%s,%s,%s,%lu,,,%s)]", textOrEmpty(commandLine),
                                      textOrEmpty(itemName), iconPath, static_cast<unsigned long>(iconIndex),
                                      textOrEmpty(defaultDirectory)));
}

int32_t pmDeleteItem(const char* itemName) {
    if (isEmpty(itemName)) return sendEmpty();
    return send(CommandBuffer::format("[DeleteItem(%s)]", itemName));
}

int32_t pmReplaceItem(const char* itemName) {
    if (isEmpty(itemName)) return sendEmpty();
    return send(CommandBuffer::format("[ReplaceItem(%s)]", itemName));
}

int32_t pmReload(const char* groupName) {
    if (isEmpty(groupName)) return sendEmpty();
    return send(CommandBuffer::format("[ReloadGroup(%s)]", groupName));
}

int32_t pmExit(int32_t flag) { return send(CommandBuffer::format("[ExitProgman(%u)]", flag != 0 ? 1u : 0u)); }

char* pmGetGroups(void) { return requestGroupList(); }

}  // extern "C"
