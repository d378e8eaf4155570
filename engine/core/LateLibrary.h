// A shared library opened on its first use instead of at program start.
//
// The executable links what its first frame needs. libcurl (web requests),
// SDL_mixer (sound), libzip (promotion packages) and SDL_image (pictures:
// a window's first frame draws the ones an earlier launch kept) are not
// linked: together with their dependencies they are some seventy libraries,
// and loading and relocating them would hold up the first frame by tens of
// milliseconds. Their functions are defined instead by forwarding stubs
// (engine/net/CurlLibrary.cpp, engine/audio/MixerLibrary.cpp,
// engine/net/ZipLibrary.cpp, engine/render/ImageLibrary.cpp) that open the
// library on the first call and look each function up once.
// A function used anywhere in the tree must be among the stubs, or the link
// fails with an undefined reference naming it.
//
// Any thread may call Open or a stub; callers wait while another opens the
// library. The runtime opens every late library on a worker thread once the
// first frame is on screen (OpenAllInBackground), so a later call finds it
// open. A library that cannot be opened ends the program with a message, as
// the dynamic linker did when the executable linked it.
#pragma once

namespace engine {

class LateLibrary {
public:
    // soname: the ABI name the headers belong to ("libcurl.so.4").
    explicit LateLibrary(const char* soname);
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    void Open();
    bool IsOpen() const;
    // The address of an exported function; Opens first. Ends the program when missing.
    void* Symbol(const char* name);
    const char* soname() const { return m_soname; }

    // Opens every late library on a worker thread; returns at once. Calling it
    // again while that runs, or after, does nothing.
    static void OpenAllInBackground();
    // Shutdown: waits for the worker of OpenAllInBackground, if one ran, once it
    // has opened the library it is opening; the others open on first use.
    static void JoinBackground();

private:
    const char* m_soname;
    void* m_handle = nullptr;
};

// The late libraries, each made on first use.
LateLibrary& CurlLibrary();
LateLibrary& ImageLibrary();
LateLibrary& MixerLibrary();
LateLibrary& ZipLibrary();

// The function `name` of the library as a pointer of its declared type,
// looked up once per call site: LATE_FUNCTION(MixerLibrary(), Mix_Volume)(ch, v).
#define LATE_FUNCTION(library, name)                                                                  \
    ([]() -> decltype(&name) {                                                                        \
        static const auto real = reinterpret_cast<decltype(&name)>((library).Symbol(#name)); \
        return real;                                                                                  \
    }())

}  // namespace engine
