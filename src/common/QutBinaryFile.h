#pragma once
// A binary file that begins with an 8-character signature. Index 5 of the signature is
// the mode digit: '0' plain, '1' or '2' a model file scrambled with key set 1 or 2 (only
// the scrambling subclass reads those). Every failure sets the last error, with the
// file's path as detail, and returns false; a failed read or write closes the file.

#include "common/LastError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class QutBinaryFileC {
public:
    // The signature's mode digit is set to '0'.
    explicit QutBinaryFileC(std::string signature);
    virtual ~QutBinaryFileC();
    QutBinaryFileC(const QutBinaryFileC&) = delete;
    QutBinaryFileC& operator=(const QutBinaryFileC&) = delete;

    // Only while no file is open; the mode digit is set to '0'.
    void setSignature(std::string signature);

    // Checks the signature; a scrambled file is accepted only with the object's own mode.
    virtual bool openRead(std::string path);
    virtual bool openWrite(std::string path);
    virtual bool write(const void* data, std::size_t itemSize, std::size_t itemCount);
    virtual bool read(void* data, std::size_t itemSize, std::size_t itemCount);

    // Never enciphered nor deciphered, also in the scrambling subclass.
    bool writeRaw(const void* data, std::size_t itemSize, std::size_t itemCount);
    bool readRaw(void* data, std::size_t itemSize, std::size_t itemCount);

    void close();
    // Whether the next read would meet the end of the file; the position is kept.
    bool atEnd();
    // Whether the file at `path` starts with this signature, the mode digit ignored.
    // This object's own file is not touched.
    bool isFileOfType(const std::string& path) const;

    // Moves to an absolute position from the start of the file.
    bool seek(uint64_t offset);

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::string& signature() const { return signature_; }
    char modeDigit() const { return signature_[kModeIndex]; }

protected:
    static constexpr std::size_t kSignatureLength = 8;
    static constexpr std::size_t kModeIndex = 5;

    void setModeDigit(char digit) { signature_[kModeIndex] = digit; }
    // A transfer of itemSize x itemCount bytes that cannot be addressed is refused as a
    // whole rather than wrapped into a smaller one.
    static bool transferFits(std::size_t itemSize, std::size_t itemCount);

private:
    void storeSignature(std::string signature);
    // Sets `error` with the recorded path and closes: the end of every failed transfer.
    bool failTransfer(LastErrorCode error);

    std::string path_;
    std::string signature_;
    std::FILE* file_ = nullptr;
};

// The mode digit of the file at `path` as a number (0, 1, 2 for the defined modes), or
// 255 with the last error set when the file cannot be read or the digit is below '0'.
uint8_t qutBinaryFileMode(const std::string& path);
