#pragma once
// A binary file whose body may be scrambled: with a key set, every read call deciphers
// its own bytes (and every write call enciphers a copy) in cipher-block chaining, the
// chain running on from call to call and restarting at each open. A reader must thus
// cut the body into exactly the calls the writer made.

#include "common/QutBinaryFile.h"
#include "plastiq/util/QutBlowfish.h"

class QutBinaryFilePrpC : public QutBinaryFileC {
public:
    using QutBinaryFileC::QutBinaryFileC;

    // Keys the cipher and sets the mode digit to '0' + mode.
    void setKey(const char* key, uint32_t chainLeft, uint32_t chainRight, uint8_t mode);
    // Restarts the chain at the keyed value (for scrambled modes only).
    void resetCipher();

    bool openRead(std::string path) override;
    bool openWrite(std::string path) override;
    bool read(void* data, std::size_t itemSize, std::size_t itemCount) override;
    bool write(const void* data, std::size_t itemSize, std::size_t itemCount) override;

private:
    bool scrambling() const { return isOpen() && modeDigit() > '0'; }

    // The cipher's state never changes once keyed: only the chain runs.
    QutBlowfishC cipher_;
    QutCbcChain keyedChain_;
    QutCbcChain workingChain_;
};
