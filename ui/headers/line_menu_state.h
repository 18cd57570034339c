#pragma once
// What the per-line menu shows for one header line: whether it opens at
// all, the captions of the two "add" items (English, translated on
// display) and the check and enable states of the others.
#include <string>

#include "ui/headers/headers_host.h"

namespace prv {

struct LineMenuState {
    bool show = false;
    bool addVisible = false;
    std::string addRemoveCaption;     // Addthisaddresstotheremovelist1
    std::string addImportantCaption;  // Addaddresstoremovelist1
    bool disabledChecked = false;
    bool deleteAllEnabled = false;
    bool deleteMessageEnabled = false;
    bool deleteMessageChecked = false;
    bool startwebVisible = false;
};

LineMenuState lineMenuState(HeadersHost& host, int line);

bool isWebMailKind(char kind);
bool isMarkedTag(const std::string& tag);

}  // namespace prv
