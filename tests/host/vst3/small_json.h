// A small JSON reader for the tests: objects, arrays, strings (escapes of
// ASCII characters), numbers, true, false and null. Enough to read a file
// this build writes and compare it with what the binary answers.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Parses JSON text by recursive descent into a tree of values that callers walk by member name or
// item index. One value type serves for every kind, with a tag telling which of its fields counts.
// The reader moves a single position forward through the text, and each parsing step returns false
// at the first thing it can't accept, which ends the whole read. Parsing adds to the value it is
// given and relies on its defaults, so callers pass a newly made one.
struct JsonValue {
    enum class Kind { null, truth, number, string, array, object };
    Kind kind = Kind::null;
    bool flag = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;                            // array
    std::vector<std::pair<std::string, JsonValue>> members;  // object, in file order

    // The member of that name (null when there is none).
    const JsonValue* member(const std::string& name) const {
        // A linear search, so the first of two equal keys wins. On a value that is no object the
        // list is empty and the result is null.
        for (const auto& [key, value] : members)
            if (key == name) return &value;
        return nullptr;
    }
};

class JsonReader {
public:
    // False where the text is no single JSON value (trailing blanks allowed).
    static bool read(const std::string& text, JsonValue& value) {
        JsonReader reader(text);
        if (!reader.parseValue(value, 0)) return false;
        reader.skipBlanks();
        // Anything left after the value makes the read fail, so "{} x" is refused although "{}"
        // parses.
        return reader.at == text.size();
    }

private:
    explicit JsonReader(const std::string& source) : text(source) {}

    // Each nested array or object costs one recursive call, so this limit bounds the stack used by
    // deeply nested text.
    static constexpr int kMaxDepth = 32;

    void skipBlanks() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
            ++at;
    }
    bool take(char c) {
        // Skipping here lets blanks stand before any punctuation without the callers handling
        // them. The skipped blanks stay consumed even when the character doesn't match.
        skipBlanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool takeWord(const char* word) {
        size_t length = std::char_traits<char>::length(word);
        // compare cuts the range at the end of the text, so a shorter remainder just doesn't
        // match. It needs at to be within the text, which parseValue has checked before calling.
        if (text.compare(at, length, word) != 0) return false;
        at += length;
        return true;
    }

    bool parseString(std::string& out) {
        if (!take('"')) return false;
        // Characters are taken directly here, not through take, so blanks inside the string are
        // kept.
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) return false;
            char e = text[at++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (at + 4 > text.size()) return false;
                    long code = std::strtol(text.substr(at, 4).c_str(), nullptr, 16);
                    if (code <= 0 || code > 0x7F) return false;  // ASCII only
                    out += (char)code;
                    at += 4;
                    break;
                }
                default:
                    return false;
            }
        }
        // The loop ends at a quote or at the end of the text. In the second case take fails, so an
        // unclosed string is refused.
        return take('"');
    }

    bool parseValue(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return false;
        skipBlanks();
        if (at >= text.size()) return false;
        char c = text[at];
        if (c == '{') {
            ++at;
            value.kind = JsonValue::Kind::object;
            // The empty object is settled first, because the loop below demands a member on each
            // pass. That is also what refuses a comma directly before the closing brace.
            if (take('}')) return true;
            do {
                std::string key;
                JsonValue member;
                if (!parseString(key) || !take(':') || !parseValue(member, depth + 1)) return false;
                value.members.emplace_back(std::move(key), std::move(member));
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            ++at;
            value.kind = JsonValue::Kind::array;
            if (take(']')) return true;
            do {
                JsonValue item;
                if (!parseValue(item, depth + 1)) return false;
                value.items.push_back(std::move(item));
            } while (take(','));
            return take(']');
        }
        if (c == '"') {
            value.kind = JsonValue::Kind::string;
            return parseString(value.text);
        }
        if (takeWord("true")) {
            value.kind = JsonValue::Kind::truth;
            value.flag = true;
            return true;
        }
        if (takeWord("false")) {
            value.kind = JsonValue::Kind::truth;
            return true;
        }
        // Nothing is stored, because a new value already has kind null.
        if (takeWord("null")) return true;
        const char* start = text.c_str() + at;
        char* end = nullptr;
        value.number = std::strtod(start, &end);
        // strtod leaves end at start when it converts nothing, so this is where text that begins
        // no known value is refused, such as the ']' in "[1,]".
        if (end == start) return false;
        value.kind = JsonValue::Kind::number;
        at += (size_t)(end - start);
        return true;
    }

    // A reference, not a copy: the source text must outlive the reader, which holds because read
    // creates and drops it within one call.
    const std::string& text;
    size_t at = 0;
};
