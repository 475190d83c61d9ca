// Damaged photographs made by changing, inserting and cutting bytes of good ones: the size check
// must see what the system decoder sees. Every mutant the check lets through is decoded for real,
// and a decoded picture must be no larger than the check read; every refusal must say why.

#include "FileFixtures.h"
#include "common/LastError.h"
#include "plastiq/image/PictureDeclaredSize.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimGdiplusLoad.h"
#include "plastiq/image/QimJpegFile.h"
#include "plastiq/image/QimTiffFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

using namespace plastiq::image::detail;

namespace {

constexpr unsigned kSeed = 39;
// Each mutant the check lets through costs a real decode, about 10 ms under Wine.
constexpr int kMutantsPerFormat = 500;
// A mutant whose changed header declares more pixels than this is not handed to the real
// decoder: the check would let it through rightly, and decoding it only costs time.
constexpr uint64_t kLargestDecoded = uint64_t(1) << 20;

struct Outcomes {
    int refused = 0, decoded = 0, smallerThanDeclared = 0, decoderFailed = 0, largeSkipped = 0;
};
Outcomes outcomes;
bool decoderCalled = false;

bool realDecoderForSmallPictures(const std::wstring& path, QimRgbaImage& image)
{
    decoderCalled = true;
    const DeclaredPictureSize declared = readDeclaredPictureSize(path);
    if (declared.size && uint64_t(declared.size->width) * declared.size->height > kLargestDecoded) {
        ++outcomes.largeSkipped;
        return false;
    }
    return decodeWithGdiplus(path, image);
}

Bytes savedPicture(const char* name, bool (*save)(const std::string&, const QimRgbaImage&))
{
    QimRgbaImage image(13, 7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.writableRow(y)[x] = {uint8_t(20 * x), uint8_t(30 * y), uint8_t(x * y), 255};
    EXPECT_TRUE(save(name, image)) << name;
    return readFile(name);
}

bool saveJpeg(const std::string& path, const QimRgbaImage& image)
{
    return qimSaveJpeg(path, image, 90);
}

// One to three changes; half of them land in the first 64 bytes, where the headers are. Inserted
// bytes are mostly 0x00 and 0xFF, the ones that decoders treat specially.
void mutate(Bytes& bytes, std::mt19937& random)
{
    const auto position = [&](size_t end) {
        const size_t span = random() % 2 ? std::min<size_t>(end, 64) : end;
        return span == 0 ? 0 : size_t(random() % span);
    };
    const auto anyByte = [&] {
        const unsigned pick = random() % 4;
        return uint8_t(pick == 0 ? 0x00 : pick == 1 ? 0xFF : random());
    };
    for (int changes = 1 + int(random() % 3); changes > 0 && !bytes.empty(); --changes) {
        switch (random() % 4) {
        case 0:
            bytes[position(bytes.size())] = anyByte();
            break;
        case 1:
            bytes.insert(bytes.begin() + std::ptrdiff_t(position(bytes.size() + 1)), anyByte());
            break;
        case 2:
            bytes.erase(bytes.begin() + std::ptrdiff_t(position(bytes.size())));
            break;
        default:
            bytes.resize(position(bytes.size()));
            break;
        }
    }
}

} // namespace

TEST(PictureDeclaredSizeMutation, CheckAndDecoderAgreeOnDamagedPhotographs)
{
    SCOPED_TRACE(::testing::Message() << "random seed " << kSeed);
    std::mt19937 random(kSeed);
    const std::pair<const char*, Bytes> originals[] = {{"jpeg", savedPicture("good.jpg", saveJpeg)},
                                                       {"bmp", savedPicture("good.bmp", qimSaveBmp)},
                                                       {"tiff", savedPicture("good.tif", qimSaveTiff)}};
    outcomes = {};
    std::string name = "mutant.bin";
    for (const auto& [format, original] : originals) {
        ASSERT_FALSE(original.empty()) << format;
        for (int i = 0; i < kMutantsPerFormat; ++i) {
            Bytes mutant = original;
            mutate(mutant, random);
            // The system decoder may keep a damaged file open: the next mutant then takes a new name.
            if (!writeFile(name, mutant)) {
                name = std::string(format) + "_mutant_" + std::to_string(i) + ".bin";
                ASSERT_TRUE(writeFile(name, mutant)) << name;
            }
            const std::wstring wideName(name.begin(), name.end());
            SCOPED_TRACE(::testing::Message() << format << " mutant " << i << " in " << name);
            lastErrorClear();
            decoderCalled = false;
            QimRgbaImage image;
            const bool loaded = loadWithGdiplus(wideName, image, realDecoderForSmallPictures);
            if (!decoderCalled) {
                ++outcomes.refused;
                ASSERT_TRUE(lastErrorIsSet()) << "a refusal without a reason";
            } else if (loaded) {
                ++outcomes.decoded;
                const DeclaredPictureSize declared = readDeclaredPictureSize(wideName);
                // The decoder never builds more than the check saw; the failing mutant is kept.
                ASSERT_TRUE(declared.size.has_value()) << "decoded without a declared size";
                ASSERT_LE(uint32_t(image.width()), declared.size->width);
                ASSERT_LE(uint32_t(image.height()), declared.size->height);
                outcomes.smallerThanDeclared += uint32_t(image.width()) != declared.size->width ||
                                                uint32_t(image.height()) != declared.size->height;
            } else {
                ++outcomes.decoderFailed;
            }
        }
    }
    lastErrorClear();
    std::printf("mutants: %d refused by the size check, %d decoded (%d smaller than declared), %d refused by the "
                "decoder, %d large ones not decoded\n",
                outcomes.refused, outcomes.decoded, outcomes.smallerThanDeclared, outcomes.decoderFailed,
                outcomes.largeSkipped);
}
