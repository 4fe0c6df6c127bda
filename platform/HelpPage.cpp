/*
 * Lays out one HostHelp in two forms, as plain text for a terminal and as a roff manual page. Both
 * walk the options, then the keys by device and screen, then the remaining sections, so a new
 * entry shows up in both. The text form pads and wraps by counting characters. The manual form
 * sends titles, terms and texts through roff, so that none of them is read as markup.
 */
#include "platform/HelpPage.h"

#include <cctype>

namespace device {
namespace {

const char kSummary[] = "golf game for handheld devices, played on an emulated device";
// Kept as plain text: helpText wraps it and manualPage escapes it.
const char kDescription[] = "Plays Fernhill Golf on an emulated handheld device, in a window or headless. "
                            "The game itself has no options: these set up the device it runs on.";

constexpr size_t kTextColumn = 26;
constexpr size_t kLineWidth = 79;

// `text` in lines from `column` to the line width, the first line's start
// already written.
void wrap(std::string& out, const std::string& text, size_t column)
{
    // Counts only the characters behind the column: at column 26 a line has room for 79 - 26 = 53.
    size_t width = kLineWidth - column, at = 0, lineLength = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(at, end - at);
        // The blank counts too: behind 48 characters a 4-letter word still fits (48 + 1 + 4 = 53),
        // a 5-letter one does not. A word longer than the width is not split, and at the start of
        // a line it causes no extra break.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += "\n" + std::string(column, ' ');
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        at = end + 1;
    }
    out += '\n';
}

void textEntries(std::string& out, const std::vector<HelpEntry>& entries, size_t indent)
{
    for (const HelpEntry& e : entries) {
        out += std::string(indent, ' ') + e.term;
        size_t used = indent + e.term.size();
        // At least two blanks must separate term and text. With an indent of 2, a term of 22
        // characters shares its line, while one of 23 stands alone and the text starts on the next
        // line.
        if (used + 1 >= kTextColumn) {
            out += '\n';
            // The new line is still empty, so the padding below covers the full column.
            used = 0;
        }
        out += std::string(kTextColumn - used, ' ');
        wrap(out, e.text, kTextColumn);
    }
}

std::string profileNames(const KeySection& k, const char* separator)
{
    std::string names;
    for (const Profile* p : k.profiles)
        names += (names.empty() ? "" : separator) + std::string(p->name);
    return names;
}

// Roff: a backslash is \e; a line may not start with a control character;
// a dash is a minus sign (\-) in a word that starts with one (an option)
// and where no letters stand on both sides of it, else a hyphen.
std::string roff(const std::string& text)
{
    std::string out;
    bool optionWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Only a blank starts a new word, so optionWord holds up to the next one: each dash of
        // "--help-man" becomes \-, while the one in "hand-held" stays a hyphen.
        bool wordStart = i == 0 || text[i - 1] == ' ';
        if (wordStart)
            optionWord = c == '-';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            // The casts matter because isalnum is undefined for negative char values.
            bool between = i > 0 && i + 1 < text.size() && std::isalnum(static_cast<unsigned char>(text[i - 1]))
                && std::isalnum(static_cast<unsigned char>(text[i + 1]));
            out += optionWord || !between ? "\\-" : "-";
        } else {
            out += c;
        }
    }
    // \& prints nothing but keeps the dot or quote from being the line's first character. Only the
    // start is checked, so the text has to be a single line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// A term in bold, the value an option takes in italics.
std::string roffTerm(const std::string& term, bool option)
{
    // "--count N" gives a bold --count and an italic N. For keys option is false, so a term such
    // as "Page Up" stays bold as a whole.
    size_t blank = term.find(' ');
    if (option && blank != std::string::npos)
        return "\\fB" + roff(term.substr(0, blank)) + "\\fR \\fI" + roff(term.substr(blank + 1)) + "\\fR";
    return "\\fB" + roff(term) + "\\fR";
}

void roffEntries(std::string& out, const std::vector<HelpEntry>& entries, bool options)
{
    // .TP takes the next line as the term and what follows as its indented text, so each needs its
    // own line.
    for (const HelpEntry& e : entries)
        out += ".TP\n" + roffTerm(e.term, options) + "\n" + roff(e.text) + "\n";
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A section heading's argument: quoted, its own quotes as \(dq.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    // Quotes are replaced after roff has run. The other way round, roff would turn the backslash
    // of \(dq into \e.
    for (char c : roff(s))
        out += c == '"' ? std::string("\\(dq") : std::string(1, c);
    return out + "\"";
}

} // namespace

std::string helpText(const HostHelp& help)
{
    std::string out = "usage: fernhill [options]\n";
    // Column 0 gives the description the full line width.
    wrap(out, kDescription, 0);
    for (const HelpSection& s : help.options) {
        out += " " + s.title + ":\n";
        textEntries(out, s.entries, 2);
    }
    for (const KeySection& k : help.keys) {
        out += " the game's keys (--device " + profileNames(k, ", ") + "):\n";
        for (const HelpSection& screen : k.screens) {
            out += "  " + screen.title + ":\n";
            textEntries(out, screen.entries, 3);
        }
    }
    for (const HelpSection& s : help.more) {
        out += " " + s.title + ":\n";
        textEntries(out, s.entries, 2);
    }
    return out;
}

std::string manualPage(const HostHelp& help, const std::string& version, const std::string& date)
{
    std::string out = ".\\\" The manual page of fernhill, as fernhill --help-man writes it.\n";
    // The date goes in unquoted and must hold no blank, or the version after it would move to
    // another argument of .TH.
    out += ".TH FERNHILL 6 " + date + " " + quoted(version) + " \"Games\"\n";
    out += ".SH NAME\nfernhill \\- " + roff(kSummary) + "\n";
    out += ".SH SYNOPSIS\n.B fernhill\n[\\fIoptions\\fR]\n";
    out += ".SH DESCRIPTION\n" + roff(kDescription) + "\n";
    out += ".SH OPTIONS\n";
    for (const HelpSection& s : help.options) {
        out += ".SS " + quoted(s.title) + "\n";
        // true sets an option's value in italics, while the keys and later sections pass false.
        roffEntries(out, s.entries, true);
    }
    out += ".SH KEYS\n";
    out += "The game's keys as the desktop's keyboard gives them, for each kind of device.\n";
    for (const KeySection& k : help.keys) {
        out += ".SS " + quoted("--device " + profileNames(k, ", ")) + "\n";
        for (const HelpSection& screen : k.screens) {
            out += ".PP\n\\fI" + roff(screen.title) + "\\fR\n";
            roffEntries(out, screen.entries, false);
        }
    }
    for (const HelpSection& s : help.more) {
        // Capitals come before the escaping, because upper would also change the letters in
        // escapes such as \e and \(dq.
        out += ".SH " + quoted(upper(s.title)) + "\n";
        roffEntries(out, s.entries, false);
    }
    return out;
}

} // namespace device
