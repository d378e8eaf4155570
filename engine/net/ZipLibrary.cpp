// libzip's functions as the package reader and its tests call them, forwarded
// to the library opened on first use (see engine/core/LateLibrary.h). A
// function not listed here fails the link: add it below in the same way.
#include <zip.h>

#include "engine/core/LateLibrary.h"

// Yields the library's own function for the name, which the wrapper then calls with its arguments
// unchanged. The name has to be the wrapper's own: a different one with a matching signature would
// compile and call the wrong function.
#define ZIP_FN(name) LATE_FUNCTION(engine::ZipLibrary(), name)

extern "C" {

// On success the archive takes over the source; on failure the caller still owns it and has to
// free it.
zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error) {
    return ZIP_FN(zip_open_from_source)(source, flags, error);
}
// A failed close leaves the archive open, so the caller still has to discard it.
int zip_close(zip_t* z) { return ZIP_FN(zip_close)(z); }
void zip_discard(zip_t* z) { ZIP_FN(zip_discard)(z); }
// The text belongs to the archive, so copy it before the archive is closed or discarded.
const char* zip_strerror(zip_t* z) { return ZIP_FN(zip_strerror)(z); }

zip_int64_t zip_get_num_entries(zip_t* z, zip_flags_t flags) { return ZIP_FN(zip_get_num_entries)(z, flags); }
void zip_stat_init(zip_stat_t* st) { ZIP_FN(zip_stat_init)(st); }
int zip_stat_index(zip_t* z, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st) {
    return ZIP_FN(zip_stat_index)(z, index, flags, st);
}
int zip_file_get_external_attributes(zip_t* z, zip_uint64_t index, zip_flags_t flags, zip_uint8_t* system,
                                     zip_uint32_t* attributes) {
    return ZIP_FN(zip_file_get_external_attributes)(z, index, flags, system, attributes);
}
int zip_file_set_external_attributes(zip_t* z, zip_uint64_t index, zip_flags_t flags, zip_uint8_t system,
                                     zip_uint32_t attributes) {
    return ZIP_FN(zip_file_set_external_attributes)(z, index, flags, system, attributes);
}

zip_file_t* zip_fopen_index(zip_t* z, zip_uint64_t index, zip_flags_t flags) {
    return ZIP_FN(zip_fopen_index)(z, index, flags);
}
// Gives the number of bytes read, 0 at the end and -1 on failure, so check the signed result
// before using it as a size.
zip_int64_t zip_fread(zip_file_t* f, void* buf, zip_uint64_t n) { return ZIP_FN(zip_fread)(f, buf, n); }
int zip_fclose(zip_file_t* f) { return ZIP_FN(zip_fclose)(f); }
const char* zip_file_strerror(zip_file_t* f) { return ZIP_FN(zip_file_strerror)(f); }

// Takes over the source only on success; after -1 the caller has to free it.
zip_int64_t zip_file_add(zip_t* z, const char* name, zip_source_t* source, zip_flags_t flags) {
    return ZIP_FN(zip_file_add)(z, name, source, flags);
}
zip_int64_t zip_dir_add(zip_t* z, const char* name, zip_flags_t flags) { return ZIP_FN(zip_dir_add)(z, name, flags); }
int zip_set_file_compression(zip_t* z, zip_uint64_t index, zip_int32_t method, zip_uint32_t level) {
    return ZIP_FN(zip_set_file_compression)(z, index, method, level);
}

// With freep 0 the data stays the caller's and must outlive its use; for an added entry that means
// until zip_close, which is when the source is read.
zip_source_t* zip_source_buffer(zip_t* z, const void* data, zip_uint64_t n, int freep) {
    return ZIP_FN(zip_source_buffer)(z, data, n, freep);
}
zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t n, int freep, zip_error_t* error) {
    return ZIP_FN(zip_source_buffer_create)(data, n, freep, error);
}
int zip_source_open(zip_source_t* s) { return ZIP_FN(zip_source_open)(s); }
int zip_source_close(zip_source_t* s) { return ZIP_FN(zip_source_close)(s); }
void zip_source_free(zip_source_t* s) { ZIP_FN(zip_source_free)(s); }
// Adds a reference, to be matched by zip_source_free. Reading an archive back from its source
// needs one, since zip_close drops the archive's own.
void zip_source_keep(zip_source_t* s) { ZIP_FN(zip_source_keep)(s); }
zip_int64_t zip_source_read(zip_source_t* s, void* buf, zip_uint64_t n) { return ZIP_FN(zip_source_read)(s, buf, n); }
int zip_source_seek(zip_source_t* s, zip_int64_t offset, int whence) {
    return ZIP_FN(zip_source_seek)(s, offset, whence);
}
zip_int64_t zip_source_tell(zip_source_t* s) { return ZIP_FN(zip_source_tell)(s); }

void zip_error_init(zip_error_t* e) { ZIP_FN(zip_error_init)(e); }
void zip_error_fini(zip_error_t* e) { ZIP_FN(zip_error_fini)(e); }
int zip_error_code_zip(const zip_error_t* e) { return ZIP_FN(zip_error_code_zip)(e); }
const char* zip_error_strerror(zip_error_t* e) { return ZIP_FN(zip_error_strerror)(e); }

}  // extern "C"
