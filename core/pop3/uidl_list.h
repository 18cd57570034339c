#pragma once
// The unique ids (RFC 1939 section 7, UIDL) a server gave in one session, by
// message number: one arena for their characters and one place a number,
// since a listing names the messages 1 to n in turn. Numbers far beyond
// those noted so far are kept aside, so a stray one costs no more than it.
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text/text_arena.h"

namespace prv {

class UidlList {
public:
    // n > 0 and a non-empty id; a later note for n replaces the earlier.
    void note(int n, std::string_view uidl);
    // Empty when the server gave none for n.
    std::string_view of(int n) const;
    template <class Visit>
    void forEach(Visit visit) const {
        for (const TextArena::Ref ref : byNumber_) {
            if (ref.size != 0) visit(arena_.view(ref));
        }
        for (const auto& [n, ref] : aside_) visit(arena_.view(ref));
    }
    void clear();

private:
    std::vector<TextArena::Ref> byNumber_;  // message n at n - 1; size 0 for none
    std::unordered_map<int, TextArena::Ref> aside_;
    TextArena arena_;
};

}  // namespace prv
