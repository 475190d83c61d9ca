#include "ravelfit/model/MvXmlArchive.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvFileStream.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

namespace boost::serialization {

template <class Archive>
void serialize(Archive& archive, UserPoint& point, const unsigned int /*version*/)
{
    archive& make_nvp("row", point.row);
    archive& make_nvp("column", point.column);
}

} // namespace boost::serialization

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
    std::vector<UserPoint> read;
    try {
        boost::archive::xml_iarchive archive(stream);
        archive >> boost::serialization::make_nvp("val", read);
    } catch (...) {
        throw MvException("Error while parsing", path);
    }
    value = std::move(read);
}
