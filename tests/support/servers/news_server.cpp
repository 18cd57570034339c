/*
 * Runs the news script over a directory that the test fills and empties while the server is up.
 * The constructor creates that directory, starts the script and takes the port from its ready
 * line. setFile() and removeFile() then work on the disk alone, without talking to the script, and
 * requests() reads the log kept beside the served directory.
 */
#include "tests/support/servers/news_server.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace prv::test {
namespace {

namespace fs = std::filesystem;

// Only plain names below the served directory.
fs::path servedFile(const fs::path& root, std::string_view path) {
    // Drops the leading slash, as joining an absolute path would replace root. Normalising brings
    // any climb to the front: "/a/../../x" becomes "../x" and is refused.
    fs::path relative = fs::path(std::string(path)).relative_path().lexically_normal();
    if (relative.empty() || *relative.begin() == "..")
        throw std::invalid_argument("news file outside the served directory: " + std::string(path));
    return root / relative;
}

}  // namespace

// server_ is declared after dir_ and so destroyed first: the script has been stopped before its
// directory goes.
NewsServer::NewsServer() {
    fs::create_directory(dir_.path() / "files");
    server_ = std::make_unique<ScriptServer>(
        serverScript("news_server.py"),
        std::vector<std::string>{(dir_.path() / "files").string(), "--watch-stdin"},
        dir_.path() / "script.err");
    port_ = int(server_->readyLine()["port"].integer());
}

NewsServer::~NewsServer() = default;

void NewsServer::setFile(std::string_view path, std::string_view text) {
    fs::path file = servedFile(dir_.path() / "files", path);
    fs::create_directories(file.parent_path());
    // Renamed into place, so a request never sees half a file.
    fs::path partial = dir_.path() / "partial";
    {
        // The block closes the stream, so buffered bytes are written out before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, file);
}

// A file that is not there is no error.
void NewsServer::removeFile(std::string_view path) {
    fs::remove(servedFile(dir_.path() / "files", path));
}

// A log that does not exist yet gives an empty list.
std::vector<std::string> NewsServer::requests() const {
    std::ifstream in(dir_.path() / "requests.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace prv::test
