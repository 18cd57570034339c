#include "core/imap/imap_folder_tree.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/imap/imap_cursor.h"
#include "core/imap/modified_utf7.h"
#include "core/text/utf8.h"

namespace prv {
namespace {

struct Node {
    std::string level;       // the server's spelling of this level
    std::string path;        // the whole name, for levels the server did not list
    std::string display;
    std::size_t folder = ImapListedFolder::kNoFolder;
    std::vector<std::size_t> children;
};

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::string imapNameId(std::string_view name) {
    // "=" in modified UTF-7, which no server spells that way: the id keeps
    // out of the selection file's separator and stays one to one.
    std::string id;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i).starts_with("[=]")) {
            id += "[&AD0-]";
            i += 2;
        } else {
            id += name[i];
        }
    }
    return id;
}

std::string imapFolderId(const ImapFolderInfo& folder) {
    return folder.mailboxId.empty() ? imapNameId(folder.name) : folder.mailboxId;
}

std::string imapLevelDisplayName(std::string_view level) {
    const auto decoded = decodeModifiedUtf7(level);
    std::string text;
    if (decoded) {
        text = *decoded;
    } else {
        appendAsUtf8(text, level);
    }
    // A line end or NUL in a name would break the list and the selection file.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            appendUtf8(out, kReplacementCharacter);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<ImapListedFolder> imapFolderTree(const std::vector<ImapFolderInfo>& folders, std::string_view storeName,
                                             std::string_view storeId) {
    std::vector<Node> nodes(1);
    nodes[0].display = "Mailboxes";
    // A child by its parent and its level's name: keys as long as the level,
    // so that deep names cost what they are long.
    std::unordered_map<std::string, std::size_t> byParent;
    const auto key = [](std::size_t parent, std::string_view level) {
        std::string k = std::to_string(parent);
        k.push_back('/');
        k.append(level);
        return k;
    };
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const ImapFolderInfo& f = folders[i];
        std::size_t parent = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t cut = f.delimiter ? f.name.find(f.delimiter, start) : std::string::npos;
            const std::string_view level = std::string_view(f.name).substr(start, cut - start);
            auto [it, added] = byParent.emplace(key(parent, level), nodes.size());
            if (added) {
                Node n;
                n.level.assign(level);
                n.path.assign(f.name, 0, cut);
                n.display = imapLevelDisplayName(level);
                nodes.push_back(std::move(n));
                nodes[parent].children.push_back(it->second);
            }
            parent = it->second;
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
        nodes[parent].folder = i;
    }
    for (Node& n : nodes) {
        std::stable_sort(n.children.begin(), n.children.end(), [&nodes](std::size_t a, std::size_t b) {
            const auto order = [&nodes](std::size_t i) {
                return std::pair(!(nodes[i].path == "INBOX"), lowerAscii(nodes[i].display));
            };
            return order(a) < order(b);
        });
    }

    std::vector<ImapListedFolder> out;
    out.push_back({std::string(storeName), std::string(storeId), std::string(storeId), false, -1});
    // Depth first without recursion: each entry of the stack is a node and
    // how many of its children have been listed.
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};
    out.push_back({" " + nodes[0].display, "", std::string(storeId), true, 0});
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next >= nodes[node].children.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t child = nodes[node].children[next++];
        const Node& c = nodes[child];
        const std::string indent(1 + 3 * stack.size(), ' ');
        std::string id = c.folder == ImapListedFolder::kNoFolder ? imapNameId(c.path) : imapFolderId(folders[c.folder]);
        out.push_back({indent + c.display, std::move(id), std::string(storeId), true, static_cast<int>(stack.size()),
                       c.folder});
        stack.emplace_back(child, 0);
    }
    return out;
}

ImapFoldersToCheck imapFoldersToCheck(const std::vector<ImapFolderInfo>& folders,
                                      const std::vector<ImapSelectedFolder>& selection, std::string_view storeId) {
    std::unordered_map<std::string_view, std::size_t> byId;
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!folders[i].mailboxId.empty()) byId.emplace(folders[i].mailboxId, i);
        byName.emplace(imapNameId(folders[i].name), i);
    }
    ImapFoldersToCheck out;
    for (const ImapSelectedFolder& s : selection) {
        if (s.storeId != storeId) continue;
        if (auto it = byId.find(s.folderId); it != byId.end()) {
            out.folders.push_back(it->second);
        } else if (auto named = byName.find(s.folderId); named != byName.end()) {
            out.folders.push_back(named->second);
        } else {
            out.missing = true;
        }
    }
    return out;
}

}  // namespace prv
