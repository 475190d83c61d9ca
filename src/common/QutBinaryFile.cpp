/*
 * Reads and writes a binary format whose first eight bytes are a signature, with a mode digit at
 * index 5, through one C stream held in file_. openRead checks the header against the stored
 * signature with the object's own digit in place of the file's, then adopts the file's digit.
 * openWrite stamps the stored signature, digit included. read and write are virtual pass-throughs
 * to readRaw and writeRaw. Any failed transfer records its error, then closes the file and clears
 * path_; later calls find file_ null and return false without touching the last error.
 */
#include "common/QutBinaryFile.h"

#include "common/CommonCheck.h"
#include "common/LastError.h"
#include "common/OpenBinaryStream.h"
#include "common/ScopedStream.h"

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

// A product itemSize x itemCount beyond SIZE_MAX would wrap around. For example, itemSize 8 with
// itemCount above SIZE_MAX / 8 is refused. Size 0 always fits, since no bytes move.
bool QutBinaryFileC::transferFits(std::size_t itemSize, std::size_t itemCount)
{
    return itemSize == 0 || itemCount <= std::numeric_limits<std::size_t>::max() / itemSize;
}

QutBinaryFileC::QutBinaryFileC(std::string signature)
{
    commonCheck(signature.size() == kSignatureLength, CommonCheck::BinaryFileSignatureLength);
    storeSignature(std::move(signature));
}

QutBinaryFileC::~QutBinaryFileC()
{
    close();
}

void QutBinaryFileC::setSignature(std::string signature)
{
    commonCheck(signature.size() == kSignatureLength, CommonCheck::BinaryFileSetSignatureLength);
    // The length check's result is not acted on, because storeSignature cuts or pads the
    // signature. A change while a file is open is dropped.
    if (!commonCheck(file_ == nullptr, CommonCheck::BinaryFileSetSignatureWhileOpen))
        return;
    storeSignature(std::move(signature));
}

void QutBinaryFileC::storeSignature(std::string signature)
{
    // Past a failed length check the signature is cut or padded with zero bytes, which no
    // model file's signature holds, so opens fail with a type error rather than read garbage.
    signature.resize(kSignatureLength, '\0');
    signature_ = std::move(signature);
    setModeDigit('0');
}

bool QutBinaryFileC::openRead(std::string path)
{
    // Closing first clears path_, so any failure below leaves the object closed, not still holding
    // its earlier file.
    close();
    file_ = openBinaryStream(path, "rb");
    if (!file_) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return false;
    }

    // The buffer is zeroed and has one byte to spare. Only the first kSignatureLength bytes are
    // compared.
    char buffer[kSignatureLength + 1] = {};
    if (!readRaw(buffer, 1, kSignatureLength))
        return false;
    // The file's digit is saved and then overwritten with the object's own, so memcmp ignores the
    // mode. For example, file "QXTRI103" opened by a plain object: '1' is saved, then replaced by
    // '0', so the bytes match; the digit test below then refuses it.
    const char fileDigit = buffer[kModeIndex];
    buffer[kModeIndex] = modeDigit();
    if (std::memcmp(buffer, signature_.data(), kSignatureLength) != 0) {
        lastErrorSet(LE_FILE_TYPE, path);
        close();
        return false;
    }
    // A plain object refuses every scrambled file, a keyed one the other key set's files.
    if (fileDigit > '0' && fileDigit != modeDigit()) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        close();
        return false;
    }
    // The object takes the file's digit. A keyed object that opens a plain file therefore compares
    // later opens against '0'.
    setModeDigit(fileDigit);
    path_ = std::move(path);
    return true;
}

bool QutBinaryFileC::openWrite(std::string path)
{
    close();
    file_ = openBinaryStream(path, "wb");
    if (!file_) {
        lastErrorSet(LE_FILE_NOT_WRITEABLE, path);
        return false;
    }
    // The header carries the object's current mode digit, which after an openRead is the digit of
    // the file last read.
    if (!writeRaw(signature_.data(), 1, kSignatureLength))
        return false;
    path_ = std::move(path);
    return true;
}

bool QutBinaryFileC::write(const void* data, std::size_t itemSize, std::size_t itemCount)
{
    return writeRaw(data, itemSize, itemCount);
}

bool QutBinaryFileC::read(void* data, std::size_t itemSize, std::size_t itemCount)
{
    return readRaw(data, itemSize, itemCount);
}

bool QutBinaryFileC::writeRaw(const void* data, std::size_t itemSize, std::size_t itemCount)
{
    if (!file_)
        return false;
    // A short fwrite count is treated as a failure, even though some bytes may already be in the
    // file.
    if (!transferFits(itemSize, itemCount) || std::fwrite(data, itemSize, itemCount, file_) < itemCount)
        return failTransfer(LE_FILE_WRITE);
    return true;
}

bool QutBinaryFileC::readRaw(void* data, std::size_t itemSize, std::size_t itemCount)
{
    if (!file_)
        return false;
    // A short read means the file ended before data the caller expects, so it is reported as
    // corrupt.
    if (!transferFits(itemSize, itemCount) || std::fread(data, itemSize, itemCount, file_) < itemCount)
        return failTransfer(LE_FILE_CORRUPT);
    return true;
}

bool QutBinaryFileC::failTransfer(LastErrorCode error)
{
    lastErrorSet(error, path_);
    close();
    return false;
}

void QutBinaryFileC::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

bool QutBinaryFileC::atEnd()
{
    if (!commonCheck(file_ != nullptr, CommonCheck::BinaryFileAtEndNotOpen))
        return true;
    // The code peeks one byte and seeks back. The seek also clears the end-of-file flag that the
    // peek may have set, so later reads are unaffected.
    const int64_t position = _ftelli64(file_);
    const int c = std::fgetc(file_);
    _fseeki64(file_, position, SEEK_SET);
    return c == EOF;
}

bool QutBinaryFileC::isFileOfType(const std::string& path) const
{
    // A separate stream, closed by ScopedStream on every return.
    const ScopedStream file(openBinaryStream(path, "rb"));
    if (!file) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return false;
    }
    char buffer[kSignatureLength];
    if (std::fread(buffer, 1, kSignatureLength, file.get()) < kSignatureLength) {
        lastErrorSet(LE_FILE_CORRUPT, path);
        return false;
    }
    // The object's digit is copied over the file's, so any mode matches. Unlike openRead, there is
    // no key check here.
    buffer[kModeIndex] = signature_[kModeIndex];
    return std::memcmp(buffer, signature_.data(), kSignatureLength) == 0;
}

bool QutBinaryFileC::seek(uint64_t offset)
{
    if (!file_)
        return false;
    // Offsets above INT64_MAX are refused rather than cast to a negative position. A failed seek
    // also closes the file.
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
        _fseeki64(file_, static_cast<int64_t>(offset), SEEK_SET) != 0)
        return failTransfer(LE_FILE_SEEK);
    return true;
}

uint8_t qutBinaryFileMode(const std::string& path)
{
    constexpr uint8_t kFailed = 255;
    const ScopedStream file(openBinaryStream(path, "rb"));
    unsigned char head[6];
    if (!file || std::fread(head, 1, sizeof head, file.get()) < sizeof head) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return kFailed;
    }
    // For example, byte '2' gives 2, while a byte below '0', such as '/', gives a negative value
    // and is reported as corrupt.
    const int mode = static_cast<int8_t>(head[5] - '0');
    if (mode < 0) {
        lastErrorSet(LE_FILE_CORRUPT, path);
        return kFailed;
    }
    return static_cast<uint8_t>(mode);
}
