// The rate prompt's state shared with the home scene. The prompt panel
// itself is built on top of these globals.
#pragma once

struct Rate {
    static inline int alreadyRated = 0;
    static inline int appStartedNumber = 0;
};
