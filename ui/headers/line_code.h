#pragma once
// A header line's code: (mailbox + 1) x 10000 + (message + 1). A part of
// -1 means none: code 0 is an informational line, a message part of 0 a
// mailbox's own line.
namespace prv {

struct LineCode {
    int mailbox;
    int message;
};

constexpr LineCode decodeLineCode(int code) { return {code / 10000 - 1, code % 10000 - 1}; }

}  // namespace prv
