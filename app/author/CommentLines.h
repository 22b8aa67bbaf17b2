#pragma once
#include <string_view>

// The comments of a content JSON text (// to the end of the line, /* ... */), which a rewrite
// of the parsed tree cannot carry over.
class CommentLines {
public:
    // Lines that hold some comment; text inside strings is not a comment.
    static int Count(std::string_view text);
};
