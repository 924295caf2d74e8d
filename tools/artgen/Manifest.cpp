/*
 * Turns manifest text into sections of entries. Manifest::load reads a whole file and hands it to
 * parse, which goes line by line: a header opens a section and an entry line is added to the
 * section opened last, so a header must come before its entries. Each entry line passes through
 * findRanges and expand, which may turn it into many entries. Parsing stops at the first bad line,
 * with its number in the error text.
 */
#include "Manifest.h"

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace artgen {

std::string Entry::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// A value that does not start with a number, or is out of range for a double, gives the fallback.
// std::stod stops at the first character it can't use, so "12px" reads as 12.
double Entry::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) {
        return fallback;
    }
    try {
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

namespace {

struct Range {
    std::size_t begin = 0;  // position of '{' in the name
    std::size_t end = 0;    // one past '}'
    int from = 0;
    int to = 0;
    int width = 0;  // digits to pad to, 0 for none
};

// Finds every "{a..b}" in the name, left to right. A reversed range or one whose ends lie more
// than 1000 apart rejects the whole name; braces that don't fit the pattern stay as plain text.
std::optional<std::vector<Range>> findRanges(const std::string& name) {
    static const std::regex pattern(R"(\{(\d+)\.\.(\d+)\})");
    std::vector<Range> ranges;
    for (auto it = std::sregex_iterator(name.begin(), name.end(), pattern); it != std::sregex_iterator();
         ++it) {
        Range r;
        r.begin = static_cast<std::size_t>(it->position(0));
        r.end = r.begin + static_cast<std::size_t>(it->length(0));
        std::string a = (*it)[1].str();
        r.from = std::stoi(a);
        r.to = std::stoi((*it)[2].str());
        // Only the first bound decides the padding: "{08..10}" gives 08, 09, 10, while "{0..3}"
        // has a single digit and stays unpadded.
        r.width = (a.size() > 1 && a[0] == '0') ? static_cast<int>(a.size()) : 0;
        if (r.to < r.from || r.to - r.from > 1000) {
            return std::nullopt;
        }
        ranges.push_back(r);
    }
    return ranges;
}

std::string formatNumber(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width) {
        s.insert(s.begin(), '0');
    }
    return s;
}

std::string substitute(std::string value, const std::vector<std::string>& values) {
    // Goes from the highest token down, so that "$10" is replaced before "$1" could eat its first
    // two characters.
    for (std::size_t i = values.size(); i-- > 0;) {
        std::string token = "$" + std::to_string(i + 1);
        for (auto pos = value.find(token); pos != std::string::npos; pos = value.find(token, pos)) {
            value.replace(pos, token.size(), values[i]);
            // Continues behind the inserted text, so a replacement is not searched again.
            pos += values[i].size();
        }
    }
    return value;
}

// Walks all combinations by recursion, one range per depth, with the last range changing fastest:
// "a{1..2}b{1..2}" gives a1b1, a1b2, a2b1, a2b2. A name without ranges reaches the end at depth 0
// and yields one entry.
void expand(const Entry& pattern, const std::vector<Range>& ranges, std::vector<Entry>& out) {
    std::vector<std::string> values(ranges.size());
    std::function<void(std::size_t)> step = [&](std::size_t depth) {
        if (depth == ranges.size()) {
            Entry e = pattern;
            std::string name;
            std::size_t at = 0;
            for (std::size_t i = 0; i < ranges.size(); ++i) {
                // Copies the literal text between the previous range and this one, then this
                // range's current value.
                name += pattern.name.substr(at, ranges[i].begin - at) + values[i];
                at = ranges[i].end;
            }
            e.name = name + pattern.name.substr(at);
            for (auto& [key, value] : e.params) {
                value = substitute(value, values);
            }
            out.push_back(std::move(e));
            return;
        }
        for (int v = ranges[depth].from; v <= ranges[depth].to; ++v) {
            values[depth] = formatNumber(v, ranges[depth].width);
            step(depth + 1);
        }
    };
    step(0);
}

// Expects the header with both brackets. A false return without an error text makes the caller use
// its general message.
bool parseSection(const std::string& line, Section& section, std::string& error) {
    std::istringstream in(line.substr(1, line.size() - 2));
    std::string kind;
    in >> kind;
    if (kind == "atlas") {
        section.kind = Section::Kind::Atlas;
        in >> section.name >> section.folder;
        return !section.name.empty() && !section.folder.empty();
    }
    if (kind == "files") {
        section.kind = Section::Kind::Files;
        return true;
    }
    if (kind == "sounds") {
        section.kind = Section::Kind::Sounds;
        in >> section.folder;
        return !section.folder.empty();
    }
    error = "unknown section '" + kind + "'";
    return false;
}

}  // namespace

std::optional<Manifest> Manifest::parse(const std::string& text, std::string& error) {
    Manifest manifest;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        // The cut is made wherever '#' stands, even inside a value, so no parameter can contain
        // one.
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        if (first.front() == '[') {
            std::string trimmed = line.substr(line.find('['));
            trimmed = trimmed.substr(0, trimmed.find(']') + 1);
            Section section;
            if (trimmed.back() != ']' || !parseSection(trimmed, section, error)) {
                return fail(error.empty() ? "bad section header" : error);
            }
            manifest.sections_.push_back(std::move(section));
            continue;
        }
        if (manifest.sections_.empty()) {
            return fail("entry before any section");
        }
        Entry e;
        e.name = first;
        e.line = number;
        if (!(words >> e.width >> e.height >> e.recipe) || e.width < 0 || e.height < 0) {
            return fail("expected: name width height recipe [key=value ...]");
        }
        std::string pair;
        while (words >> pair) {
            auto eq = pair.find('=');
            if (eq == std::string::npos || eq == 0) {
                return fail("parameter '" + pair + "' is not key=value");
            }
            // Splits at the first '=', so a value may hold further ones or be empty. A repeated
            // key keeps its last value.
            e.params[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
        auto ranges = findRanges(e.name);
        if (!ranges) {
            return fail("bad range in '" + e.name + "'");
        }
        expand(e, *ranges, manifest.sections_.back().entries);
    }
    return manifest;
}

std::optional<Manifest> Manifest::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

// Returns the first match or null. The pointer leads into this manifest's own list and must not
// outlive it.
const Section* Manifest::atlas(const std::string& name) const {
    for (const auto& s : sections_) {
        if (s.kind == Section::Kind::Atlas && s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

std::vector<std::string> Manifest::atlasNames() const {
    std::vector<std::string> names;
    for (const auto& s : sections_) {
        if (s.kind == Section::Kind::Atlas) {
            for (const auto& e : s.entries) {
                names.push_back(e.name);
            }
        }
    }
    return names;
}

}  // namespace artgen
