/*
 * Implements the scrambling file. setKey fixes the key and the chain value that each open restarts
 * from. read and write go through the cipher only while the file is open with a mode digit above
 * '0'; otherwise both fall through to the plain base-class calls.
 */
#include "plastiq/util/QutBinaryFilePrp.h"

#include <utility>
#include <vector>

void QutBinaryFilePrpC::setKey(const char* key, uint32_t chainLeft, uint32_t chainRight, uint8_t mode)
{
    cipher_.setKey(key);
    keyedChain_ = {chainLeft, chainRight};
    workingChain_ = keyedChain_;
    // Mode 3 gives digit '3'; mode 0 gives '0', which keeps reads and writes plain.
    setModeDigit(static_cast<char>('0' + mode));
}

void QutBinaryFilePrpC::resetCipher()
{
    if (modeDigit() > '0')
        workingChain_ = keyedChain_;
}

bool QutBinaryFilePrpC::openRead(std::string path)
{
    if (!QutBinaryFileC::openRead(std::move(path)))
        return false;
    // The chain restarts only after the open succeeds, so a failed open leaves it as it was.
    // openWrite restarts it before the base open instead.
    resetCipher();
    return true;
}

bool QutBinaryFilePrpC::openWrite(std::string path)
{
    resetCipher();
    return QutBinaryFileC::openWrite(std::move(path));
}

bool QutBinaryFilePrpC::read(void* data, std::size_t itemSize, std::size_t itemCount)
{
    if (!scrambling())
        return QutBinaryFileC::read(data, itemSize, itemCount);
    // Deciphered in place: a successful read has proved itemSize x itemCount addressable.
    if (!readRaw(data, itemSize, itemCount))
        return false;
    cipher_.decryptCbc(static_cast<unsigned char*>(data), itemSize * itemCount, workingChain_);
    return true;
}

bool QutBinaryFilePrpC::write(const void* data, std::size_t itemSize, std::size_t itemCount)
{
    // When transferFits rejects the sizes, the write goes to the base class without enciphering.
    if (!scrambling() || !transferFits(itemSize, itemCount))
        return QutBinaryFileC::write(data, itemSize, itemCount);
    // The caller's buffer stays plain: encipher a copy.
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> buffer(bytes, bytes + itemSize * itemCount);
    cipher_.encryptCbc(buffer.data(), buffer.size(), workingChain_);
    return writeRaw(buffer.data(), itemSize, itemCount);
}
