/*
 * Implements libjpeg's destination and source manager hooks over plain memory.
 * jpegMemoryDestination points the compressor at a malloc'ed JpegMemoryBuffer, which
 * growDestination doubles each time libjpeg fills it; termDestination then records how many bytes
 * were written. jpegMemorySource hands the decompressor one fixed block, and both refilling and
 * skipping past its end raise a libjpeg error.
 */
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>

#include "platform/jpeg/JpegMemory.h"

namespace platform {

namespace {

// manager must stay the first member: destinationOf casts cinfo->dest, which points at manager,
// back to the whole Destination.
struct Destination {
    jpeg_destination_mgr manager;
    JpegMemoryBuffer* buffer;
};

constexpr size_t kMinimumCapacity = 4096;

// Valid only for a dest installed by jpegMemoryDestination.
Destination* destinationOf(j_compress_ptr cinfo)
{
    return reinterpret_cast<Destination*>(cinfo->dest);
}

void initDestination(j_compress_ptr cinfo)
{
    Destination* dest = destinationOf(cinfo);
    dest->manager.next_output_byte = dest->buffer->data;
    dest->manager.free_in_buffer = dest->buffer->capacity;
}

// Called when the buffer is full: libjpeg expects the whole buffer to be taken.
boolean growDestination(j_compress_ptr cinfo)
{
    // libjpeg calls this only when free_in_buffer is 0, so the bytes in use equal the capacity;
    // 4096 grows to 8192, and writing resumes at offset 4096 with 4096 bytes free.
    Destination* dest = destinationOf(cinfo);
    JpegMemoryBuffer* buffer = dest->buffer;
    const size_t used = buffer->capacity;
    const size_t grown = used * 2;
    // The comparison catches a doubling that wraps around. A failed realloc leaves the old block
    // in buffer->data, so its owner can still free it.
    auto* data = grown > used ? static_cast<unsigned char*>(std::realloc(buffer->data, grown)) : nullptr;
    if (!data)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    buffer->data = data;
    buffer->capacity = grown;
    dest->manager.next_output_byte = data + used;
    dest->manager.free_in_buffer = grown - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    Destination* dest = destinationOf(cinfo);
    // Example: with capacity 8192 and 1000 bytes unused, size is 7192.
    dest->buffer->size = dest->buffer->capacity - dest->manager.free_in_buffer;
}

void initSource(j_decompress_ptr)
{}

// No more data exists beyond the one block, so running out is an error.
boolean refillSource(j_decompress_ptr dinfo)
{
    ERREXIT(dinfo, JERR_INPUT_EOF);
    return FALSE;
}

void skipSource(j_decompress_ptr dinfo, long count)
{
    if (count <= 0)
        return;
    // A skip past the end would move next_input_byte outside the caller's data.
    if (static_cast<unsigned long>(count) > dinfo->src->bytes_in_buffer)
        ERREXIT(dinfo, JERR_INPUT_EOF);
    dinfo->src->next_input_byte += count;
    dinfo->src->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr)
{}

} // namespace

void jpegMemoryDestination(jpeg_compress_struct* cinfo, JpegMemoryBuffer* buffer, size_t initialCapacity)
{
    // A buffer that already has capacity is reused as it is, and initialCapacity is ignored.
    if (buffer->capacity == 0) {
        const size_t capacity = initialCapacity < kMinimumCapacity ? kMinimumCapacity : initialCapacity;
        buffer->data = static_cast<unsigned char*>(std::malloc(capacity));
        if (!buffer->data)
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
        buffer->capacity = capacity;
    }
    // Allocated from libjpeg's permanent pool, so this is freed with the compress object and never
    // by the caller.
    auto* dest = static_cast<Destination*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(Destination)));
    dest->manager.init_destination = initDestination;
    dest->manager.empty_output_buffer = growDestination;
    dest->manager.term_destination = termDestination;
    dest->buffer = buffer;
    cinfo->dest = &dest->manager;
}

void jpegMemorySource(jpeg_decompress_struct* dinfo, const unsigned char* data, size_t size)
{
    auto* src = static_cast<jpeg_source_mgr*>(
        (*dinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(dinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    src->init_source = initSource;
    src->fill_input_buffer = refillSource;
    src->skip_input_data = skipSource;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = termSource;
    src->next_input_byte = data;
    src->bytes_in_buffer = size;
    dinfo->src = src;
}

} // namespace platform
