/*
 * Scans the text once, skipping strings and counting each line that holds part of a comment,
 * however many comments share it.
 */
#include "author/CommentLines.h"

int CommentLines::Count(std::string_view text) {
    int count = 0;
    int line = 0, lastCounted = -1;
    auto mark = [&] {
        if (lastCounted != line) ++count, lastCounted = line;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            mark();
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            mark();
            // Each newline inside the block marks the line it opens, so a block over three lines
            // adds 3.
            for (i += 2; i < text.size() && !(text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line, mark();
            ++i;
        }
    }
    return count;
}
