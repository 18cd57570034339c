/*
 * Keeps a mailbox's folder choice in a text file and joins it with a fresh listing. Saving turns
 * each entry into one line through folderLine(), and reading takes the lines apart again through
 * readFolderLine(); both get the path from folderSelectionFileName(), whose empty result means
 * that no file is touched. mergeSavedTicks() works on the lists alone.
 */
#include "core/exchange/folder_selection.h"

#include <charconv>
#include <unordered_set>

#include "core/settings/file_io.h"
#include "core/settings/text_lines.h"

namespace prv {

namespace {

// The identifier becomes part of a path, so a slash would lead to another directory and a NUL
// would cut the name short.
bool isPlainFileName(std::string_view id) {
    if (id.empty() || id == "." || id == "..") return false;
    return id.find('/') == std::string_view::npos && id.find('\0') == std::string_view::npos;
}

// A number field that does not read as a number keeps its value.
void readNumber(std::string_view piece, int& value) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parsed);
    // The whole piece must be the number: "1x" parses as 1 but stops before the "x", so the old
    // value stays.
    if (ec == std::errc() && end == piece.data() + piece.size()) value = parsed;
}

}  // namespace

std::string folderSelectionFileName(const std::string& directory, std::string_view mailboxId) {
    if (!isPlainFileName(mailboxId)) return {};
    return directory + std::string(mailboxId) + ".mpi";
}

void readFolderLine(std::string_view line, FolderInfo& entry) {
    for (int field = 0; field < 5; ++field) {
        const auto cut = line.find(kFolderFieldSeparator);
        // A piece counts only with its separator behind it: "Inbox[=]A1[=]S1[=]1" sets the three
        // texts but leaves checked as it was.
        if (cut == std::string_view::npos) return;
        const std::string_view piece = line.substr(0, cut);
        line.remove_prefix(cut + kFolderFieldSeparator.size());
        switch (field) {
            case 0: entry.displayName = piece; break;
            case 1: entry.folderId = piece; break;
            case 2: entry.storeId = piece; break;
            case 3: readNumber(piece, entry.checked); break;
            case 4: readNumber(piece, entry.folderFlag); break;
        }
    }
}

namespace {

// A field as one line can carry it: a line end or NUL would split the entry
// and a separator would shift the fields after it, so each becomes a blank
// and "[-]".
std::string fieldText(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\r' || c == '\n' || c == '\0') {
            out += ' ';
        } else if (field.substr(i).starts_with(kFolderFieldSeparator)) {
            out += "[-]";
            // The loop's own step skips the separator's last character: "a[=]b" becomes "a[-]b".
            i += kFolderFieldSeparator.size() - 1;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string folderLine(const FolderInfo& entry) {
    std::string line;
    for (const std::string& field :
         {entry.displayName, entry.folderId, entry.storeId, std::to_string(entry.checked),
          std::to_string(entry.folderFlag)}) {
        line += fieldText(field);
        line += kFolderFieldSeparator;
    }
    return line;
}

std::vector<FolderInfo> readFolderSelection(const std::string& directory, std::string_view mailboxId) {
    const std::string path = folderSelectionFileName(directory, mailboxId);
    if (path.empty()) return {};
    const FileReadResult file = readWholeFile(path);
    // A missing file and a failed read look the same to the caller: nothing is selected.
    if (file.status != FileReadResult::Status::Read) return {};
    std::vector<FolderInfo> entries;
    LineReader lines(file.bytes);
    while (!lines.atEnd()) {
        // Starts from the defaults for each line, so a short line yields an unticked entry rather
        // than values from the line before.
        FolderInfo entry;
        readFolderLine(lines.readLine(), entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

FolderSaveResult saveFolderSelection(const std::string& directory, std::string_view mailboxId,
                                     const std::vector<FolderInfo>& entries) {
    const std::string path = folderSelectionFileName(directory, mailboxId);
    if (path.empty()) return {false, "not a file name: " + std::string(mailboxId)};
    std::string bytes;
    // The text is complete before anything is written, so the file is replaced in one step.
    for (const FolderInfo& entry : entries) bytes += folderLine(entry) + "\r\n";
    const FileWriteResult written = writeFileAtomically(path, bytes);
    return {written.ok, written.error};
}

std::vector<FolderInfo> mergeSavedTicks(std::vector<FolderInfo> listing,
                                        const std::vector<FolderInfo>& saved) {
    std::unordered_set<std::string> ticked;
    for (const FolderInfo& entry : saved) {
        if (entry.checked == 1) ticked.insert(entry.folderId);
    }
    // Sets 0 as well as 1, so ticks already in the listing do not survive. Only the folder ID is
    // compared; entries sharing one are ticked together.
    for (FolderInfo& entry : listing) entry.checked = ticked.contains(entry.folderId) ? 1 : 0;
    return listing;
}

}  // namespace prv
