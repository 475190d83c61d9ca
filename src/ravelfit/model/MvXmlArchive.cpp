#include "ravelfit/model/MvXmlArchive.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvFileStream.h"

#include <boost/archive/impl/basic_xml_grammar.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace boost::serialization {

template <class Archive>
void serialize(Archive& archive, UserPoint& point, const unsigned int /*version*/)
{
    archive& make_nvp("row", point.row);
    archive& make_nvp("column", point.column);
}

} // namespace boost::serialization

// The archive sizes the list by the count the file states before it reads a point: more points
// than the file can hold are refused here, before anything is allocated. Not in the anonymous
// namespace: the archive registers the list's type for the life of the process, and with the
// type in an anonymous namespace the program crashed when it ended.
template <class T>
struct FileBoundAllocator {
    using value_type = T;

    explicit FileBoundAllocator(std::uint64_t maxCount) : maxCount(maxCount) {}
    template <class U>
    FileBoundAllocator(const FileBoundAllocator<U>& other) : maxCount(other.maxCount)
    {}
    T* allocate(std::size_t n)
    {
        if (n > maxCount)
            throw std::length_error("more user points than the file holds");
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
    friend bool operator==(const FileBoundAllocator& a, const FileBoundAllocator& b)
    {
        return a.maxCount == b.maxCount;
    }
    friend bool operator!=(const FileBoundAllocator& a, const FileBoundAllocator& b) { return !(a == b); }

    std::uint64_t maxCount;
};

using BoundUserPoints = std::vector<UserPoint, FileBoundAllocator<UserPoint>>;

namespace {

// The fewest bytes one point takes in an archive: its item, row and column start tags of at
// least three bytes each, their end tags of at least four and two one-digit numbers.
constexpr std::uint64_t minPointBytes = 3 * 3 + 3 * 4 + 2;

// The archive reads its closing tag in its destructor, where a damaged ending cannot be
// reported and ends the process. Read here while the archive is open, it throws like any other
// damage; the stream is then failed, so the destructor finds nothing left to read.
class ClosedXmlIarchive : public boost::archive::xml_iarchive {
public:
    explicit ClosedXmlIarchive(std::istream& stream) : xml_iarchive(stream) {}

    void readClosingTag()
    {
        const bool closed = gimpl->windup(is);
        is.setstate(std::ios::failbit);
        if (!closed)
            throw std::runtime_error("no closing tag");
    }
};

std::uint64_t streamBytes(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    stream.seekg(0, std::ios::beg);
    return end > 0 ? std::uint64_t(end) : 0;
}

} // namespace

void mvSaveXml(std::ostream& stream, const std::string& path, const std::vector<UserPoint>& value)
{
    try {
        // The archive writes its closing tags when it goes, so the stream is checked after.
        boost::archive::xml_oarchive archive(stream);
        archive << boost::serialization::make_nvp("val", value);
    } catch (const boost::archive::archive_exception& e) {
        if (e.code == boost::archive::archive_exception::output_stream_error)
            throw MvException("Unable to write to file", path);
        throw;
    }
    stream.flush();
    if (!stream.good())
        throw MvException("Unable to write to file", path);
}

void mvSaveXml(const std::string& path, const std::vector<UserPoint>& value)
{
    MvOfstream stream;
    stream.open(path, std::ios::out | std::ios::trunc, false);
    if (!stream.good())
        throw MvException("Unable to write to file", path);
    mvSaveXml(stream, path, value);
    stream.close();
    if (stream.fail())
        throw MvException("Unable to write to file", path);
}

void mvLoadXml(const std::string& path, std::vector<UserPoint>& value)
{
    MvIfstream stream;
    stream.open(path, std::ios::in, false);
    if (!stream.good())
        throw MvException("Unable to read from file", path);
    BoundUserPoints read{FileBoundAllocator<UserPoint>(streamBytes(stream) / minPointBytes)};
    try {
        ClosedXmlIarchive archive(stream);
        archive >> boost::serialization::make_nvp("val", read);
        archive.readClosingTag();

    } catch (...) {
        throw MvException("Error while parsing", path);
    }
    value.assign(read.begin(), read.end());
}
