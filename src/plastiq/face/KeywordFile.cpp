/*
 * Reads keyword files into a map from key to wide value and answers typed queries on it.
 * qutReadKeywordFile opens the file, and readTextStart picks the encoding from an optional
 * byte-order mark and checks the header. qutParseKeywordEntries then pulls every remaining byte
 * into memory and walks it with a TextCursor, taking a key up to a space or TAB and a value up to
 * the line end. QutKeywordFileC fills its map through load; its getters look keys up there and
 * parse the wide value with a wide string stream or cut it to bytes.
 */
#include "plastiq/face/KeywordFile.h"

#include "common/LastError.h"
#include "common/OpenBinaryStream.h"
#include "common/ScopedStream.h"

#include <memory>
#include <sstream>

namespace {

// The parse drops entries whose key is exactly this; a longer key that starts with it is kept.
constexpr char kCommentKey[] = "//";

// Reads characters of one encoding from the file's bytes. Like a C stream, it notices the end
// only when a read fails there, so a file ending in white space yields one more (empty) entry.
class TextCursor {
public:
    // Narrow text reads one byte per unit and both 16-bit encodings read two. bytes_ is held by
    // reference, so the vector must outlive the cursor.
    TextCursor(const std::vector<unsigned char>& bytes, QutTextEncoding encoding)
        : bytes_(bytes), unitSize_(encoding == QutTextEncoding::Narrow ? 1 : 2), encoding_(encoding)
    {}

    bool next(uint16_t& unit)
    {
        // Fewer bytes left than one unit counts as the end, so a lone trailing byte of 16-bit text
        // is never read. ended_ then stays set.
        if (bytes_.size() - pos_ < unitSize_) {
            ended_ = true;
            return false;
        }
        const unsigned b0 = bytes_[pos_];
        const unsigned b1 = unitSize_ == 2 ? bytes_[pos_ + 1] : 0;
        // Little-endian puts the first byte low, so bytes 0x41 0x00 give 0x0041; big-endian gives
        // 0x4100 from the same bytes. Narrow text has b1 = 0, so the unit is the byte itself.
        unit = static_cast<uint16_t>(encoding_ == QutTextEncoding::Utf16Be ? (b0 << 8) | b1 : b0 | (b1 << 8));
        pos_ += unitSize_;
        return true;
    }
    // Valid only right after a successful next, which skipWhile guarantees.
    void back() { pos_ -= unitSize_; }
    bool ended() const { return ended_; }
    size_t position() const { return pos_; }
    QutTextEncoding encoding() const { return encoding_; }

private:
    const std::vector<unsigned char>& bytes_;
    size_t pos_ = 0;
    size_t unitSize_;
    QutTextEncoding encoding_;
    bool ended_ = false;
};

bool isBlank(uint16_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isSpaceOrTab(uint16_t c)
{
    return c == ' ' || c == '\t';
}

// Consumes units while skip accepts them and puts back the first unit it rejects, so the caller's
// next read starts there. At the end there is nothing to put back.
void skipWhile(TextCursor& cursor, bool (*skip)(uint16_t))
{
    uint16_t c = 0;
    bool got = false;
    while ((got = cursor.next(c)) && skip(c)) {
    }
    if (got)
        cursor.back();
}

// A key ends at a space or TAB only: a key alone on its line runs on into the next line.
std::string readKey(TextCursor& cursor)
{
    std::string key;
    uint16_t c = 0;
    while (cursor.next(c)) {
        if (isSpaceOrTab(c))
            break;
        // Only the low byte of each unit is kept, so a 16-bit character above 0xFF turns into a
        // different 8-bit one in the key.
        key += static_cast<char>(c & 0xFFu);
    }
    return key;
}

// The rest of the line: 8-bit text drops CR and LF, 16-bit text keeps them.
std::wstring readValue(TextCursor& cursor)
{
    // The LF is consumed in both cases, so the next entry starts on the following line. A 16-bit
    // value therefore ends with its "\r\n" or "\n".
    const bool keepLineEnd = cursor.encoding() != QutTextEncoding::Narrow;
    std::wstring value;
    uint16_t c = 0;
    while (cursor.next(c)) {
        if (keepLineEnd || (c != '\r' && c != '\n'))
            value += static_cast<wchar_t>(c);
        if (c == '\n')
            break;
    }
    return value;
}

// The rest of the stream from its current position.
std::vector<unsigned char> readRest(std::FILE* file)
{
    // fread returns 0 both at the end and on an error; the caller tells the two apart with ferror.
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

enum class TextStart { Matches, TooShort, Differs };

// Reads the optional byte-order mark and the header, leaving the stream at the first entry.
TextStart readTextStart(std::FILE* file, const std::string& header, QutTextEncoding& encoding)
{
    unsigned char mark[2];
    if (std::fread(mark, 1, 2, file) != 2)
        return TextStart::TooShort;
    // FF FE marks little-endian text and FE FF big-endian. Any other pair is unmarked 8-bit text
    // whose two bytes belong to the header, hence the seek back to the start.
    encoding = mark[0] == 0xFF && mark[1] == 0xFE   ? QutTextEncoding::Utf16Le
               : mark[0] == 0xFE && mark[1] == 0xFF ? QutTextEncoding::Utf16Be
                                                    : QutTextEncoding::Narrow;
    if (encoding == QutTextEncoding::Narrow && std::fseek(file, 0, SEEK_SET) != 0)
        return TextStart::TooShort;
    const size_t unitSize = encoding == QutTextEncoding::Narrow ? 1 : 2;
    // The header is read as header.size() units of the chosen encoding: 8 bytes for "QX3D0001" in
    // 8-bit text, 16 after a mark.
    std::vector<unsigned char> bytes(header.size() * unitSize);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return TextStart::TooShort;
    TextCursor cursor(bytes, encoding);
    for (char expected : header) {
        uint16_t c = 0;
        // The buffer holds exactly header.size() units, so every next succeeds. Only the low byte
        // of each unit is compared.
        cursor.next(c);
        if (static_cast<char>(c & 0xFFu) != expected)
            return TextStart::Differs;
    }
    return TextStart::Matches;
}

// values is cleared only when the key exists. Numbers are read until extraction fails, so "1 2 x
// 3" gives {1, 2}, and an empty value gives an empty list that still returns true.
template <typename T>
bool readNumberList(const QutKeywordMap& entries, const std::string& key, std::vector<T>& values)
{
    const auto it = entries.find(key);
    if (it == entries.end())
        return false;
    values.clear();
    std::wistringstream stream(it->second);
    T value{};
    while (stream >> value)
        values.push_back(value);
    return true;
}

} // namespace

bool qutParseKeywordEntries(std::FILE* file, QutTextEncoding encoding, QutKeywordMap& entries,
                            const std::string& commentKey, size_t entryLimit)
{
    // The start is kept because readRest consumes the stream to its end; the later seek brings a
    // limited parse back to just after its last entry.
    const long start = std::ftell(file);
    const std::vector<unsigned char> bytes = readRest(file);
    const bool readError = std::ferror(file) != 0;
    TextCursor cursor(bytes, encoding);
    // Each round reads one entry. The loop stops only after a read has failed at the end, so
    // trailing blank text adds one more round, with an empty key and value. Dropped comment
    // entries still count toward entryLimit.
    for (size_t count = 0; !cursor.ended() && (entryLimit == 0 || count < entryLimit); ++count) {
        skipWhile(cursor, isBlank);
        std::string key = readKey(cursor);
        skipWhile(cursor, isSpaceOrTab);
        std::wstring value = readValue(cursor);
        // emplace does nothing when the key is already present, so the first occurrence keeps its
        // value.
        if (key != commentKey)
            entries.emplace(std::move(key), std::move(value));
    }
    // A limited parse leaves the stream after the last entry it took.
    if (start >= 0 && !readError)
        std::fseek(file, start + long(cursor.position()), SEEK_SET);
    // After a read error, the entries parsed from the bytes read before it stay in the map even
    // though false is returned.
    return !readError;
}

bool qutReadKeywordFile(const std::string& path, const std::string& header, QutKeywordMap& entries)
{
    const ScopedStream file(openBinaryStream(path, "rb"));
    if (!file) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return false;
    }
    entries.clear();
    QutTextEncoding encoding = QutTextEncoding::Narrow;
    // TooShort means the file ended inside the mark or header, or the seek back failed; it is
    // reported as unreadable. Differs means the header was complete but did not match, which is
    // reported as a wrong file type.
    switch (readTextStart(file.get(), header, encoding)) {
    case TextStart::TooShort:
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return false;
    case TextStart::Differs:
        lastErrorSet(LE_FILE_TYPE, path);
        return false;
    case TextStart::Matches:
        break;
    }
    entries.clear();
    // The limit 0 parses the whole rest of the file, dropping "//" entries.
    if (!qutParseKeywordEntries(file.get(), encoding, entries, kCommentKey, 0)) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return false;
    }
    return true;
}

bool qutIsQx3dFile(const std::string& path)
{
    const ScopedStream file(openBinaryStream(path, "rb"));
    QutTextEncoding encoding = QutTextEncoding::Narrow;
    // A failed open just gives false, and nothing here sets the last error.
    return file && readTextStart(file.get(), "QX3D0001", encoding) == TextStart::Matches;
}

bool QutKeywordFileC::load(const std::string& path)
{
    // Emptied first so that even a file that cannot be opened leaves no stale entries.
    entries_.clear();
    return qutReadKeywordFile(path, "QX3D0001", entries_);
}

bool QutKeywordFileC::getString(const std::string& key, std::wstring& value) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return false;
    value = it->second;
    return true;
}

bool QutKeywordFileC::getNarrowString(const std::string& key, std::string& value) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return false;
    value.clear();
    // Each character is cut to its low byte: U+00E9 stays 0xE9, but U+0141 becomes 0x41.
    for (wchar_t c : it->second)
        value += static_cast<char>(static_cast<unsigned>(c) & 0xFFu);
    return true;
}

bool QutKeywordFileC::getNumber(const std::string& key, double& value) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return false;
    std::wistringstream stream(it->second);
    double number = 0.0;
    // Only the first number counts, so "2.5 7" gives 2.5. A value that does not start with a
    // number returns false and leaves value unchanged.
    if (!(stream >> number))
        return false;
    value = number;
    return true;
}

bool QutKeywordFileC::getIntList(const std::string& key, std::vector<int>& values) const
{
    return readNumberList(entries_, key, values);
}

bool QutKeywordFileC::getDoubleList(const std::string& key, std::vector<double>& values) const
{
    return readNumberList(entries_, key, values);
}

void QutKeywordFileC::setIntList(const std::string& key, const std::vector<int>& values)
{
    std::wstring text;
    for (int value : values)
        text += std::to_wstring(value) + L" ";
    entries_[key] = text;
}

bool QutKeywordFileC::getDescription(std::wstring& text) const
{
    return getString("DESCRIPTION", text);
}

bool QutKeywordFileC::getXfmRotAxis(float axis[3]) const
{
    std::vector<double> values;
    // A missing key returns false without touching the last error.
    if (!getDoubleList("XFMROTAXIS", values))
        return false;
    // Any other count, including the empty list that an unreadable value gives, counts as a
    // corrupt file.
    if (values.size() != 3) {
        lastErrorSetCode(LE_FILE_CORRUPT);
        return false;
    }
    for (int i = 0; i < 3; ++i)
        axis[i] = static_cast<float>(values[i]);
    return true;
}

bool QutKeywordFileC::getXfmRotAngle(double& angle) const
{
    return getNumber("XFMROTANGLE", angle);
}

bool QutKeywordFileC::getDefaultLoad(std::vector<std::string>& names) const
{
    std::string value;
    if (!getNarrowString("DEFAULTLOAD", value))
        return false;
    names.clear();
    std::string name;
    bool inQuotes = false;
    const auto finishName = [&] {
        if (!name.empty())
            names.push_back(name);
        name.clear();
    };
    // Example: a.qx "b c.qx" d gives {"a.qx", "b c.qx", "d"}. Spaces end a name outside quotes,
    // and inside quotes they join it.
    for (char c : value) {
        if (c == ' ') {
            // A space with nothing collected yet is skipped. This happens between names and also
            // at the start of a quoted name, so " x" in quotes gives "x".
            if (name.empty())
                continue;
            if (inQuotes)
                name += c;
            else
                finishName();
        } else if (c == '"') {
            // A closing quote ends the name even without a following space. An opening quote does
            // not end a name already begun, so ab"c d" gives the single name abc d.
            if (inQuotes)
                finishName();
            inQuotes = !inQuotes;
        } else {
            name += c;
        }
    }
    // The last name needs no trailing space, and an unclosed quote still yields what it has
    // collected.
    finishName();
    return true;
}

bool QutKeywordFileC::getSeamNeckIdx(std::vector<int>& indices) const
{
    return getIntList("SEAMNECKIDX", indices);
}

void QutKeywordFileC::setSeamNeckIdx(const std::vector<int>& indices)
{
    setIntList("SEAMNECKIDX", indices);
}

bool QutKeywordFileC::getShininess(double& value) const
{
    return getNumber("SHININESS", value);
}

bool QutKeywordFileC::getFresnelLow(double& value) const
{
    return getNumber("FRESNELLOW", value);
}

bool QutKeywordFileC::getFresnelHigh(double& value) const
{
    return getNumber("FRESNELHIGH", value);
}

bool QutKeywordFileC::hasAlphaRender() const
{
    std::string ignored;
    // Only the key's presence matters; its value, even an empty one, is ignored.
    return getNarrowString("ALPHARENDER", ignored);
}
