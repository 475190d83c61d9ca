#pragma once
// Model-set keyword files (".qx3d", header "QX3D0001"): "KEY value" entries in 8-bit or 16-bit
// text, held as a map from key to wide value with typed getters. The first entry of a key wins.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

enum class QutTextEncoding { Narrow, Utf16Le, Utf16Be };

using QutKeywordMap = std::map<std::string, std::wstring>;

// Reads the entries that follow `header`; last error 4 (cannot read), 2 (wrong header) with the path.
bool qutReadKeywordFile(const std::string& path, const std::string& header, QutKeywordMap& entries);

// Parses "KEY value" entries from the stream's position until its end, a read error or
// `entryLimit` entries (0: no limit), dropping entries whose key is exactly `commentKey`; an entry
// keeps the first value of its key. False on a read error.
bool qutParseKeywordEntries(std::FILE* file, QutTextEncoding encoding, QutKeywordMap& entries,
                            const std::string& commentKey, size_t entryLimit);

// True when the file, after an optional byte-order mark, starts with "QX3D0001"; never sets an error.
bool qutIsQx3dFile(const std::string& path);

class QutKeywordFileC {
public:
    bool load(const std::string& path);

    bool getString(const std::string& key, std::wstring& value) const;
    // The value with each wide character cut to its low byte; also the presence test of a key.
    bool getNarrowString(const std::string& key, std::string& value) const;
    bool getNumber(const std::string& key, double& value) const;
    // Numbers separated by white space until one cannot be read; true whenever the key exists.
    bool getIntList(const std::string& key, std::vector<int>& values) const;
    bool getDoubleList(const std::string& key, std::vector<double>& values) const;
    void setIntList(const std::string& key, const std::vector<int>& values);

    bool getDescription(std::wstring& text) const;
    // False without an error when missing; a count other than three also sets last error 1.
    bool getXfmRotAxis(float axis[3]) const;
    bool getXfmRotAngle(double& angle) const;
    // The part file names of DEFAULTLOAD, split at spaces; double quotes group a name with spaces.
    bool getDefaultLoad(std::vector<std::string>& names) const;
    bool getSeamNeckIdx(std::vector<int>& indices) const;
    void setSeamNeckIdx(const std::vector<int>& indices);
    bool getShininess(double& value) const;
    bool getFresnelLow(double& value) const;
    bool getFresnelHigh(double& value) const;
    bool hasAlphaRender() const;

private:
    QutKeywordMap entries_;
};
