// ragrail-author COMMAND FILE [ARGS...] [--out FILE] [--force]
// The designers' authoring commands over content templates: each reads the template, applies its
// command, writes the result back (or to --out) and prints what changed, a line each. The tree is
// written anew, so the file's comments cannot be carried over: rewriting a commented file in
// place is refused, saying how many comment lines it would lose, unless --force says to drop
// them; written to another file (--out) the source keeps them and a warning says so. Bad input
// (an unknown command, a missing or unreadable file, a template the command cannot take) is one
// error line, exit 1 (2 for bad usage), and no file is written. One subcommand per file in
// app/author/; add its entry to kCommands.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "author/AuthorCommand.h"
#include "author/CommentLines.h"
#ifdef RAGRAIL_DESKTOP
#include "app/ContactSheet.h"
#endif
#include "platform/bindings/CompactJson.h"
#include "platform/content/JsonFile.h"

namespace {

namespace fs = std::filesystem;

const AuthorCommand* const kCommands[] = {&kAddReferencesCommand, &kBreakCommand, &kDismemberCommand,
                                          &kReplaceMeshCommand};

int Usage(std::string_view problem) {
    if (!problem.empty()) std::cerr << "ragrail-author: " << problem << "\n";
    std::cerr << "usage: ragrail-author COMMAND FILE [ARGS...] [--out FILE] [--force]\n"
                 "  Applies an authoring command to a content template and writes it back (or to\n"
                 "  --out), printing what changed. The written file has no comments: a commented\n"
                 "  FILE is rewritten in place only with --force, which drops them.\n"
                 "  Commands:\n";
    for (const AuthorCommand* c : kCommands)
        std::cerr << "    " << c->name << (c->usage[0] ? " " : "") << c->usage << "\n      " << c->summary << "\n";
    std::cerr << "       ragrail-author contact-sheet --out FILE.png [OPTIONS...]   (contact-sheet --help)\n"
                 "      every level's first stop in one picture, each named (needs the window front end)\n";
    return 2;
}

int Fail(const std::string& line) {
    std::cerr << "ragrail-author: " << line << "\n";
    return 1;
}

// Written beside the target and renamed over it, so a failed write leaves the old file whole.
bool Write(const fs::path& to, const std::string& text, std::string& error) {
    const fs::path temporary = to.string() + ".author-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, to, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot replace " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

// False (with the line to print) when writing would silently lose the source's comments.
bool CommentsMayGo(const fs::path& file, const fs::path& out, bool force, std::string& error) {
    const int lines = CommentLines::Count(ReadText(file));
    if (lines == 0) return true;
    const std::string counted = std::to_string(lines) + " comment line" + (lines == 1 ? "" : "s");
    if (!SameFile(file, out)) {
        std::cerr << "ragrail-author: warning: the " << counted << " of " << file.string() << " are not carried into "
                  << out.string() << "\n";
        return true;
    }
    if (force) {
        std::cerr << "ragrail-author: warning: " << counted << " of " << file.string() << " dropped (--force)\n";
        return true;
    }
    error = file.string() + ": rewriting it would lose its " + counted +
            "; nothing written (--force drops them, --out FILE writes elsewhere)";
    return false;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("");
    if (args.front() == "-h" || args.front() == "--help") return Usage(""), 0;
    // Picturing levels is not an edit of one template: it takes its own options.
    if (args.front() == "contact-sheet") {
#ifdef RAGRAIL_DESKTOP
        return ContactSheet::Main(std::vector<std::string>(args.begin() + 1, args.end()));
#else
        return Fail("contact-sheet needs the window front end, which this build lacks (make deps)");
#endif
    }
    const AuthorCommand* command = nullptr;
    for (const AuthorCommand* c : kCommands)
        if (args.front() == c->name) command = c;
    if (!command) return Usage("unknown command \"" + args.front() + "\"");
    if (args.size() < 2 || args[1].starts_with("--")) return Usage(std::string(command->name) + " needs a FILE");
    const fs::path file = args[1];
    fs::path out = file;
    bool force = false;
    std::vector<std::string> rest;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--force") {
            force = true;
        } else if (args[i] == "--out") {
            if (i + 1 >= args.size()) return Usage("--out needs a file");
            out = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    nlohmann::json root;
    std::string error;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return Fail("no file at " + file.string());
    if (!engine::JsonFile::Read(file, file.string(), root, error)) return Fail(error);
    if (!root.is_object()) return Fail(file.string() + ": a template is an object");
    std::vector<std::string> changes;
    if (!command->run(rest, root, changes, error)) return Fail(file.string() + ": " + error);
    if (!CommentsMayGo(file, out, force, error)) return Fail(error);
    if (!Write(out, engine::CompactJson::Format(root) + "\n", error)) return Fail(error);
    for (const std::string& line : changes) std::cout << line << "\n";
    std::cout << changes.size() << " change" << (changes.size() == 1 ? "" : "s") << ", written to " << out.string()
              << "\n";
    return 0;
}

}  // namespace

// A command meeting JSON it did not expect may throw; that is one error line, not an abort.
int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return Fail(std::string("stopped: ") + e.what());
    }
}
